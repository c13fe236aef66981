#pragma once

// The four inner pages that most starters have. Each builder returns a whole, repaired page called `name` that
// opens with `heading`; `append_page` adds it to a site.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "gallery/placeholder_picture.h"
#include "gallery/sections/content.h"
#include "model/page.h"

namespace quenro::gallery {

struct QuestionsPage {
    std::string_view name;
    Heading heading;
    std::vector<Question> questions;
};

struct FormPage {
    std::string_view name;
    Heading heading;
    std::string_view form;                 // the form box's name, such as "contact form"
    std::vector<std::string_view> fields;  // an input is named after its label: "Your name" gives "your name"
    std::string_view button;
    std::vector<Passage> details;  // beside the form: opening hours, address
};

// Searchable cards over a collection with the fields of `item_collection`.
struct ListPage {
    std::string_view name;
    Heading heading;
    std::string_view collection;
    std::uint32_t columns = 3;
    std::string_view picture_height;             // empty: no pictures
    std::optional<std::string_view> add_button;  // the label of each card's cart button
};

struct StoryPage {
    std::string_view name;
    Heading heading;
    std::vector<Passage> parts;
    std::vector<Fact> facts;  // none: no band of figures
    PictureColors colors;
};

Page questions_section(const QuestionsPage& content);
Page form_section(const FormPage& content);
Page list_section(const ListPage& content);
Page story_sections(const StoryPage& content);

}  // namespace quenro::gallery
