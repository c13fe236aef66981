#pragma once

#include <string_view>
#include <vector>

#include "gallery/sections/content.h"
#include "gallery/sections/forms.h"
#include "gallery/sections/shell.h"
#include "model/builder.h"
#include "site/site.h"

namespace quenro::gallery {

// What the starters that show Maple House share. Its model is made from the sample building on every call.

inline constexpr Theme maple_house_theme{
    .bg = "#fbfaf7",
    .surface = "#f2efe8",
    .ink = "#1f2421",
    .muted = "#6b7068",
    .line = "#e2ddd2",
    .primary = "#3f6b4f",
    .on_primary = "#ffffff",
    .soft = "#e3ecdf",
    .font = "Manrope",
    .heading_font = "Playfair Display",
};

// How a scene or an exhibit refers to the model that `add_maple_house_asset` stores.
inline constexpr std::string_view maple_house_model = "asset:maple-house.glb";

void add_maple_house_asset(Site& site);

struct ViewingBand {
    Passage words;
    float pad_y = 0;
    float title_size = 0;
    std::vector<FormField> fields;
};

// The invitation to see the real house, beside its form.
void add_viewing_band(NodeBuilder root, const ViewingBand& band);

// Appends About, which opens with `title` and `lead`, and Contact, where a viewing is booked.
void add_viewing_pages(Site& site, std::string_view title, std::string_view lead);

}  // namespace quenro::gallery
