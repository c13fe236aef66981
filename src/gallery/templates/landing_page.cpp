/*
 * Stacks three full bands into one home page: a hero with a 3D scene, a grid of feature cards, and
 * a closing call to action. `landing_page` makes the root a column and hands it to one helper per
 * band, so the order of the calls is the order on the page. `links` travels along to the helpers
 * with buttons, where `target_if_linked` yields either a path or no target.
 */
#include <utility>

#include "gallery/sections/bands.h"
#include "gallery/sections/content.h"
#include "gallery/sections/texts.h"
#include "gallery/templates/pages.h"
#include "gallery/templates/theme.h"
#include "model/builder.h"

namespace quenro::gallery {
namespace {

// Each entry becomes one card in a grid three wide, so a fourth would start a second line.
constexpr Feature features[] = {
    {.icon = "⚡", .title = "Fast", .text = "Pages load in a blink, on every device and network."},
    {.icon = "🎨", .title = "Beautiful", .text = "Thoughtful defaults that look great out of the box."},
    {.icon = "🔒", .title = "Secure", .text = "Your data is encrypted and backed up every day."},
};

// A row of two halves, the copy and the scene, which both ask to fill the width.
void add_hero(NodeBuilder root, LayoutLinks links) {
    const auto hero = root.add_box("hero").row(56).set_padding(88, 48).set_max_width("1200px").set_center();

    const auto copy = hero.add_box("hero copy").column(20).set_width("fill");
    add_eyebrow(copy, "NEW · Version 2.0 is here").set_font_weight(600);
    add_hero_title(copy, "Build pages your team will love").set_font(52, 800);
    add_muted_text(copy, "hero text",
                   "Acme turns ideas into polished websites in minutes. "
                   "Pick a layout, change the words, and ship it — no code needed.",
                   19);

    const auto buttons = copy.add_box("hero buttons").row(12);
    // "/sign-in" and "/pricing" are paths that the website template registers; standing alone, the
    // page has neither, and the buttons get no target.
    buttons.add_button("primary button", "Start free trial", ButtonLook::Primary)
        .set_href(target_if_linked(links, "/sign-in"));
    buttons.add_button("secondary button", "See pricing", ButtonLook::Secondary)
        .set_href(target_if_linked(links, "/pricing"));

    // These colours are plain hex values, so unlike the "$" names elsewhere they don't follow a
    // change of theme.
    add_scene(hero, "hero 3d", "shape:knot", "fill", "440px")
        .set_scene({.color = "#6366f1", .color2 = "#ec4899", .spin = 12, .follow = true, .floating = true});
}

void add_features(NodeBuilder root) {
    const auto section = add_centered_band(root, "features section", "$surface", 80, 40);

    // The heading has a narrower limit than the grid below, which keeps its lines short while the
    // cards spread out to 1100px.
    const auto heading = section.add_box("features heading").column(12).set_align("center").set_max_width("640px");
    add_band_title(heading, "features title", "Everything you need").set_font(36, 800).set_text_align("center");
    add_muted_text(heading, "features text", "Simple tools that work together, so you can focus on what matters.", 17)
        .set_text_align("center");

    const auto grid = section.add_box("feature grid").grid(3, 24).set_max_width("1100px");
    for (const Feature& feature : features) {
        const auto card = add_white_card(grid, "feature card");
        card.column(12).set_padding(28).set_radius(14).set_component("FeatureCard");
        card.add_icon("feature icon", feature.icon).set_font_size(28);
        add_card_title(card, "feature title", feature.title, 20);
        add_muted_text(card, "feature text", feature.text, 15);
    }
}

void add_call_to_action(NodeBuilder root, LayoutLinks links) {
    const auto band = add_centered_band(root, "call to action", "$primary", 72, 20);
    band.add_heading("cta title", "Ready to get started?", 2).set_color("#ffffff").set_font(34, 800);
    band.add_text("cta text", "Join 10,000 teams building with Acme.").set_color("#e0e7ff").set_font_size(17);
    // The band itself is painted "$primary", so the button swaps the two colours, white ground and
    // "$primary" text, to stand out from it.
    band.add_button("cta button", "Create your account", ButtonLook::Primary)
        .set_bg("#ffffff")
        .set_color("$primary")
        .set_href(target_if_linked(links, "/sign-in"));
}

}  // namespace

Page landing_page(LayoutLinks links) {
    Page page = band_page("Home");
    const auto root = root_node(page).column(0);
    add_hero(root, links);
    add_features(root);
    add_call_to_action(root, links);
    return finish_page(std::move(page));
}

}  // namespace quenro::gallery
