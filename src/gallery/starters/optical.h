#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "gallery/placeholder_picture.h"
#include "gallery/sections/collections.h"
#include "site/site.h"

namespace quenro::gallery {

struct Frame {
    std::string_view name;
    std::string_view price;
    std::string_view shape;  // also picks the picture; "Kids" has fewer lenses, coatings and sizes to choose from
    std::string_view text;
    std::string_view colours;  // the choices, separated by ", "
    PictureColors picture;
};

// A row of the table "frames" for each frame, with its priced choices and made-up prices of two other stores.
std::vector<ItemValues> frame_item_values(std::span<const Frame> frames);

// An eyeglasses shop that also takes bookings for eye exams.
Site build_optical_site();

}  // namespace quenro::gallery
