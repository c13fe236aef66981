#pragma once

#include <string_view>
#include <vector>

#include "gallery/placeholder_picture.h"
#include "gallery/sections/content.h"
#include "model/builder.h"

namespace quenro::gallery {

// What the two restaurants' home pages have in common.

struct RestaurantHero {
    Heading heading;
    Link primary;
    Link secondary;
    float pad_y = 0;
    float title_size = 0;
    std::string_view picture_height;
    float picture_radius = 0;
    PictureColors colors;
};

struct Dish {
    std::string_view name;
    std::string_view text;
    std::string_view price;
    PictureColors colors;  // for a dish that is shown with a picture
};

struct DishBand {
    std::string_view name;
    Heading heading;
    float pad_y = 0;
    std::string_view picture_size;
    float price_size = 0;
    std::vector<Dish> dishes;
};

struct MenuGroup {
    std::string_view title;
    std::vector<Dish> dishes;
};

void add_restaurant_hero(NodeBuilder root, const RestaurantHero& hero);

// The signature dishes, on round plates.
void add_dish_band(NodeBuilder root, const DishBand& band);

// Adds a titled column and returns it, for the caller's rows of dishes.
NodeBuilder add_menu_group(NodeBuilder parent, std::string_view title);

}  // namespace quenro::gallery
