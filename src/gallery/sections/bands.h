#pragma once

// A starter's page is a column of full-width bands. These builders add bands and the large pieces in them, each
// as the last child of `parent`. Node names matter: `starter_site` gives effects by name.

#include <cstdint>
#include <string_view>

#include "gallery/sections/content.h"
#include "model/builder.h"
#include "model/page.h"
#include "site/site.h"

namespace quenro::gallery {

enum class Alignment : std::uint8_t { Left, Centered };

// A page of the standard width whose bands reach its edges.
Page band_page(std::string_view name);

// A band page that opens with `page_top`.
Page inner_page(std::string_view name, const Heading& heading, float top_pad_y = 72);

// Repairs the page and appends it to the site, titled with its own name.
void append_page(Site& site, std::string_view path, Page page);

// Adds a band and returns the centred column inside it, which takes the content.
NodeBuilder add_section(NodeBuilder parent, std::string_view name, std::string_view bg, float pad_y);

// Adds a band on `bg` that stacks its children down the middle, with no column inside.
NodeBuilder add_centered_band(NodeBuilder parent, std::string_view name, std::string_view bg, float pad_y, float gap);

// An empty eyebrow or text is left out.
void section_heading(NodeBuilder parent, const Heading& heading, Alignment alignment);

// The band that opens an inner page.
void page_top(NodeBuilder parent, const Heading& heading, float pad_y);

// Adds a hero's text column and returns it, so that buttons can follow.
NodeBuilder hero_copy(NodeBuilder parent, const Heading& heading, float title_size);

// A 3D block with the default settings. `src` is "shape:", "room:" or "asset:" and a name.
NodeBuilder add_scene(NodeBuilder parent, std::string_view name, std::string_view src, std::string_view width,
                      std::string_view height);

// The settings of a shape that is only decoration: it spins, floats and follows the pointer.
Scene3d ornament(std::string_view color, float spin);

// A player as wide as its parent, with rounded corners.
NodeBuilder add_video(NodeBuilder parent, std::string_view name, std::string_view address, std::string_view height);

}  // namespace quenro::gallery
