#pragma once

// The pieces of pages that list and show items: films, shows, stories, rooms.

#include <string_view>

#include "gallery/sections/content.h"
#include "model/builder.h"
#include "model/page.h"

namespace quenro::gallery {

// A player as wide as its parent, with rounded corners.
NodeBuilder add_video(NodeBuilder parent, std::string_view name, std::string_view address, std::string_view height);

// A short bold line in the accent colour: a section, a time, "LIVE".
NodeBuilder add_kicker(NodeBuilder parent, std::string_view name, std::string_view text, float size);

// A card's title as a link to the page that shows its item.
void add_title_link(NodeBuilder card, std::string_view name, std::string_view href, float size);

// The quiet link from one item back to the list of all.
void add_back_link(NodeBuilder parent, const Link& link);

// Like `inner_page`, with a top band of another height.
Page page_with_top(std::string_view name, const Heading& heading, float pad_y);

// The input that hides the cards of `collection` that don't match what is typed.
void add_list_search(NodeBuilder parent, std::string_view placeholder, std::string_view collection);

struct NewsletterBand {
    std::string_view name;  // "subscribe" gives a "subscribe section" with a "subscribe form"
    Heading heading;
    std::string_view button;
};

// A band that asks for an e-mail address, which it posts as the form "newsletter".
void add_newsletter_band(NodeBuilder root, const NewsletterBand& band);

}  // namespace quenro::gallery
