#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "gallery/placeholder_picture.h"
#include "gallery/sections/collections.h"
#include "site/site.h"

namespace quenro::gallery {

struct Toy {
    std::string_view name;
    std::string_view price;
    std::string_view was;  // empty: not on sale
    std::string_view age;
    std::string_view kind;
    std::string_view text;
    std::string_view colours;  // the choices, separated by ", "
    std::string_view stock;    // empty: not counted
    PictureColors picture;
};

// A row of the table "toys" for each toy, with gift wrap as a choice and made-up prices of two other stores.
std::vector<ItemValues> toy_item_values(std::span<const Toy> toys);

// A toy store that can be searched by age and kind.
Site build_toys_site();

}  // namespace quenro::gallery
