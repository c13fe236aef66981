#pragma once

// The small records that starters write their content in. All texts are borrowed: a builder copies what it keeps.

#include <cstdint>
#include <string_view>

#include "gallery/placeholder_picture.h"

namespace quenro::gallery {

// The languages in which the starters write the words that come with their design.
enum class Language : std::uint8_t { English, Chinese };

struct Link {
    std::string_view label;
    std::string_view href;
};

// The words that open a page, a band or a hero.
struct Heading {
    std::string_view eyebrow;  // the short line above the title
    std::string_view title;
    std::string_view text;
};

// A paragraph under a title.
struct Passage {
    std::string_view title;
    std::string_view text;
};

// A passage with a symbol or a number before it.
struct Feature {
    std::string_view icon;
    std::string_view title;
    std::string_view text;
};

// A key figure: "99.98%", "uptime".
struct Fact {
    std::string_view number;
    std::string_view label;
};

struct Person {
    std::string_view name;
    std::string_view role;
    PictureColors colors;  // of the portrait
};

struct Question {
    std::string_view question;
    std::string_view answer;
};

}  // namespace quenro::gallery
