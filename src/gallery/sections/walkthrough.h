#pragma once

// The pieces of a home page that is a room to walk through: its exhibits, a strip above the scene, and an
// invitation below it.

#include <string_view>

#include "gallery/placeholder_picture.h"
#include "gallery/sections/content.h"
#include "model/builder.h"
#include "model/scene.h"

namespace quenro::gallery {

// What a visitor reads on clicking an exhibit, and the room that it stands in.
struct ExhibitLabel {
    std::string_view room;
    std::string_view title;
    std::string_view text;
};

// A framed placeholder picture of that kind.
Exhibit picture_exhibit(const ExhibitLabel& label, std::string_view picture_kind, const PictureColors& colors);

// One of the viewer's built-in shapes.
Exhibit object_exhibit(const ExhibitLabel& label, std::string_view shape, std::string_view color);

struct Intro {
    std::string_view eyebrow;
    std::string_view title;
    std::string_view title_name = "title";
    float title_size = 40;
    float pad_y = 28;
};

// Adds the strip with its title on the left, and returns it so that a hint can follow on the right.
NodeBuilder add_intro(NodeBuilder parent, const Intro& intro);

struct Invitation {
    std::string_view name;  // "viewing" gives a "viewing row" with a "viewing title" and "viewing words"
    Passage words;
    float row_gap = 56;
    float text_gap = 16;
    float title_size = 36;
    float line_height = 1.7F;
};

// Adds a row with the words on the left, and returns it so that a form can follow on the right.
NodeBuilder add_invitation(NodeBuilder parent, const Invitation& invitation);

}  // namespace quenro::gallery
