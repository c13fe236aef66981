#pragma once

// One design for many small businesses: a home page, a list of what they offer and a form, and as they need, a page
// for each item, a team, a story and answers to questions.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "gallery/sections/content.h"
#include "gallery/sections/shell.h"
#include "gallery/sections/tints.h"
#include "site/site.h"

namespace quenro::gallery {

// A reason to choose the business. Its icon is an emoji.
using MorePoint = Feature;

struct MoreItem {
    std::string_view name;
    std::string_view meta;   // the line above the name
    std::string_view price;  // whole units, digits only
    std::string_view text;
    Tint tint = Tint::Amber;  // of its picture
    std::string_view video;   // an address; once one item has a video, detail pages show a player for the picture
};

struct MorePerson {
    std::string_view name;
    std::string_view role;
    std::string_view words;
};

// All texts are borrowed. The pages' paths must differ from each other and from "/about" and "/questions".
struct MoreSiteSpec {
    // The shell
    std::string_view brand;
    std::string_view logo_mark;
    Theme theme;
    std::vector<Link> nav;
    std::string_view header_button;
    std::string_view header_link;
    std::string_view copyright;
    bool zh = false;  // the site and its built-in labels are Chinese

    // The home page
    std::string_view hero_eyebrow;
    std::string_view hero_title;
    std::string_view hero_text;
    std::string_view hero_button;  // repeated in the closing band
    std::string_view hero_link;
    std::string_view hero_second_button;  // empty: none
    std::string_view hero_second_link;
    std::string_view hero_picture;               // a kind of `placeholder_picture`
    Tint tint = Tint::Amber;                     // of that picture; the About page takes the next
    std::vector<MorePoint> points;               // three fill the row
    std::optional<std::string_view> film_title;  // none: no film
    std::string_view film_src;
    std::string_view cta_title;
    std::string_view cta_text;

    // What the business offers, shown on the home page and on a list page
    std::string_view collection_id;
    std::string_view collection_label;
    std::string_view collection_path;
    std::string_view collection_eyebrow;
    std::string_view collection_title;
    std::string_view collection_text;
    std::string_view item_picture;  // a kind of `placeholder_picture`; empty: the items have no pictures
    std::vector<MoreItem> items;
    std::uint32_t columns = 3;
    bool prices = false;

    // The page of one item
    std::optional<std::string_view> detail_title;  // none: no such page, and the cards link nowhere
    std::string_view detail_path;
    std::string_view detail_button;
    std::string_view detail_link;

    // The team page
    std::optional<std::string_view> team_label;  // none: no such page and no "team" collection
    std::string_view team_path;
    std::string_view team_title;
    std::string_view team_text;
    std::vector<MorePerson> team;

    // The form page
    std::string_view contact_label;
    std::string_view contact_path;
    std::string_view form_eyebrow;
    std::string_view form_title;
    std::string_view form_text;
    std::string_view form_name;  // ends in " form", or it won't post
    std::vector<std::string_view> form_fields;
    std::string_view form_button;
    std::vector<Passage> form_details;

    // The About page
    std::optional<std::string_view> about_title;  // none: no such page
    std::string_view about_text;
    std::vector<Passage> about_parts;
    std::vector<Fact> about_facts;

    std::vector<Question> questions;  // none: no Questions page
};

struct Accent {
    std::string_view primary;
    std::string_view soft;
    std::string_view font;
};

// White and cool greys around one accent.
constexpr Theme plain_theme(const Accent& accent) {
    return {
        .bg = "#ffffff",
        .surface = "#f6f6f8",
        .ink = "#15151c",
        .muted = "#5f6272",
        .line = "#e5e6ec",
        .primary = accent.primary,
        .on_primary = "#ffffff",
        .soft = accent.soft,
        .font = accent.font,
    };
}

// The pages come in the order home, list, detail, team, form, About, Questions.
Site build_more_site(const MoreSiteSpec& spec);

}  // namespace quenro::gallery
