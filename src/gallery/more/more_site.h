#pragma once

// One design for many small businesses: a home page, a list of what they offer and a form, and as they need, a page
// for each item, a team, a story and answers to questions.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "gallery/sections/content.h"
#include "gallery/sections/films.h"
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

// The home page's opening band.
struct MoreHero {
    Heading heading;
    Link button;               // repeated in the closing band
    Link second_button;        // no label: none
    std::string_view picture;  // a kind of `placeholder_picture`
    Tint tint = Tint::Amber;   // of that picture; the About page takes the next
};

// What the business offers, shown on the home page and on a list page of its own.
struct MoreCollection {
    std::string_view id;
    Link page;                 // its label also names the collection and titles the list page
    Heading heading;           // of the home page's band and of the list page
    std::string_view picture;  // a kind of `placeholder_picture`; empty: the items have no pictures
    std::vector<MoreItem> items;
    std::uint32_t columns = 3;
    bool prices = false;
};

// The page that shows one item.
struct MoreDetail {
    std::string_view title;
    std::string_view path;
    Link button;
};

struct MoreTeam {
    Link page;
    Passage heading;
    std::vector<MorePerson> people;
};

struct MoreForm {
    Link page;
    Heading heading;
    std::string_view name;  // ends in " form", or it won't post
    std::vector<std::string_view> fields;
    std::string_view button;
    std::vector<Passage> details;
};

// The About page, which the design names and opens in its own words.
struct MoreStory {
    std::string_view title;
    std::string_view text;
    std::vector<Passage> parts;
    std::vector<Fact> facts;
};

// All texts are borrowed. The pages' paths must differ from each other and from "/about" and "/questions".
struct MoreSiteContent {
    Language language = Language::English;  // of the site and of the labels that come with the design
    Theme theme;
    ShellContent shell;  // the footer lists the pages by themselves
    MoreHero hero;
    std::vector<MorePoint> points;  // three fill the row
    std::optional<Film> film;       // none: no film
    Passage call_to_action;         // with the hero's button
    MoreCollection collection;
    std::optional<MoreDetail> detail;  // none: no such page, and the cards link nowhere
    std::optional<MoreTeam> team;      // none: no such page and no "team" collection
    MoreForm contact;
    std::optional<MoreStory> about;   // none: no such page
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
Site build_more_site(const MoreSiteContent& content);

}  // namespace quenro::gallery
