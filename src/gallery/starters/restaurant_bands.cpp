/*
 * Composes the shared parts of a restaurant home page from the section helpers, with sizes, texts
 * and colours passed in so that two sites can differ without copying the layout. Each function
 * adds nodes under the NodeBuilder it is given. add_menu_group alone hands its new node back,
 * because the rows inside a group are left to the caller.
 */
#include "gallery/starters/restaurant_bands.h"

#include <string_view>

#include "gallery/placeholder_picture.h"
#include "gallery/sections/bands.h"
#include "gallery/sections/buttons.h"
#include "gallery/sections/cards.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/texts.h"
#include "model/builder.h"

namespace quenro::gallery {

void add_restaurant_hero(NodeBuilder root, const RestaurantHero& hero) {
    const auto row = add_section(root, "hero", no_bg, hero.pad_y).add_box("hero row").row(56);
    // hero_copy returns the node that holds the words, so the buttons join the text instead of
    // becoming another item of the row.
    hero_buttons(hero_copy(row, hero.heading, hero.title_size), hero.primary, hero.secondary);
    add_card_picture(row, "hero picture", hero.picture_height, hero.picture_radius)
        .set_src(placeholder_picture("food", hero.colors));
}

void add_dish_band(NodeBuilder root, const DishBand& band) {
    const auto section = add_section(root, band.name, "$surface", band.pad_y);
    section_heading(section, band.heading, Alignment::Centered);

    const auto grid = section.add_box("dish grid").grid(3, 28);
    for (const Dish& dish : band.dishes) {
        const auto card = grid.add_box("dish card").column(10).set_align("center").set_component("DishCard");
        // Width and height take the same value, which keeps the plate a circle under the pill
        // radius.
        card.add_image("dish picture", band.picture_size, band.picture_size)
            .set_radius(pill_radius)
            .set_src(placeholder_picture("food", dish.colors));
        add_card_title(card, "dish name", dish.name, 22).set_text_align("center");
        add_muted_text(card, "dish text", dish.text, 15).set_text_align("center");
        add_accent_text(card, "dish price", dish.price, band.price_size, 700);
    }
}

NodeBuilder add_menu_group(NodeBuilder parent, std::string_view title) {
    const auto group = parent.add_box("menu group").column(4);
    group.add_heading("menu group title", title, 2).set_font(26, 700).set_color("$primary");
    return group;
}

}  // namespace quenro::gallery
