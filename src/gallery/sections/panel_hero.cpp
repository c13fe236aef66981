/*
 * Builds a hero in two halves inside one panel. `add_panel_hero` runs the whole sequence, while a
 * caller who wants something other than a picture on the right calls `add_hero_band` and
 * `add_hero_words` and then adds to the panel.
 */
#include "gallery/sections/panel_hero.h"

#include "gallery/sections/texts.h"

namespace quenro::gallery {

NodeBuilder add_hero_band(NodeBuilder parent) {
    const auto band = parent.add_box("hero band").column(0).set_padding(24, 48);
    return band.add_box("hero").set_bg("$soft").set_max_width("1184px").set_center();
}

NodeBuilder add_hero_words(NodeBuilder panel, const PanelHero& hero) {
    // Makes the panel a row and replaces the "$soft" background from `add_hero_band` with the
    // hero's own.
    panel.row(0).set_align("stretch").set_radius(hero.radius).set_bg(hero.bg);

    const auto copy = panel.add_box("hero copy").column(hero.gap).set_justify("center");
    copy.set_width("fill").set_padding(64, 56);
    add_eyebrow(copy, hero.heading.eyebrow).set_font_weight(hero.eyebrow_weight);
    add_hero_title(copy, hero.heading.title)
        .set_font(hero.title_size, hero.title_weight)
        .set_line_height(hero.title_line_height);
    add_muted_text(copy, "hero text", hero.heading.text, hero.text_size).set_line_height(hero.text_line_height);
    return copy;
}

NodeBuilder add_panel_hero(NodeBuilder parent, const PanelHero& hero) {
    const auto panel = add_hero_band(parent);
    // Words before picture, since children of a row stand in the order in which they are added.
    const auto copy = add_hero_words(panel, hero);
    panel.add_image("hero picture", "fill", hero.picture_height).set_src(hero.picture);
    return copy;
}

}  // namespace quenro::gallery
