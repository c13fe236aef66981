/*
 * Builds the launch site of a speaker, shown twice as a 3D scene: turning by itself in the hero,
 * and beside the story, where scrolling drives it. The first function makes the shell and the home
 * page from four bands, and the second adds the visit pages to a site that already exists. Both
 * scenes go through one helper, so the speaker has the same colours in each.
 */
#include "gallery/starters/product3d.h"

#include <string_view>
#include <utility>

#include "gallery/sections/bands.h"
#include "gallery/sections/buttons.h"
#include "gallery/sections/figures.h"
#include "gallery/sections/forms.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/shell.h"
#include "gallery/sections/texts.h"
#include "gallery/starters/visit_pages.h"
#include "model/builder.h"

namespace quenro::gallery {
namespace {

constexpr Theme theme{
    .bg = "#0d0d10",
    .surface = "#17171c",
    .ink = "#f5f5f4",
    .muted = "#a8a29e",
    .line = "#27272f",
    .primary = "#d4a373",
    .on_primary = "#0d0d10",
    .soft = "#2a2118",
    .font = "DM Sans",
    .heading_font = "Fraunces",
};

// The nav entries have no href here. The button's text is read again by visit below, so this
// constant must stay above it: within a file, such constants are set up from top to bottom.
const ShellContent shell{
    .brand = "Aura",
    .mark = "◉",
    .nav = {{.label = "Sound"}, {.label = "Design"}, {.label = "Specs"}},
    .button = "Pre-order",
    .footer_text = "© 2026 Aura Audio",
    .footer_links = {"Support", "Warranty", "Press"},
};

constexpr Heading welcome{
    .eyebrow = "AURA ONE · NEW",
    .title = "Sound you can see.",
    .text =
        "A speaker shaped by its sound: 360° of warm, room-filling music from a woven body you'll want on the shelf.",
};

// The order is that of the scroll. Each chapter takes 90vh of the story on a large screen, so
// another one also makes the scene's tour longer.
constexpr Heading chapters[] = {
    {.eyebrow = "SOUND",
     .title = "Fills the room, not just the corner.",
     .text = "Six drivers face every way, so the sweet spot is wherever you are."},
    {.eyebrow = "DESIGN",
     .title = "Woven by hand, finished in brass.",
     .text = "Recycled wool over a wooden frame, and a single dial that clicks like a good watch."},
    {.eyebrow = "BATTERY",
     .title = "Forty hours, then some.",
     .text = "A weekend away on one charge, topped up again in an hour."},
};

// In each pair the figure comes first and its label second.
constexpr Fact specs[] = {{"40 h", "battery"}, {"360°", "sound"}, {"IP67", "dust and water"}, {"1.1 kg", "to carry"}};

constexpr FigureLook spec_look{
    .name = "spec",
    .number_name = "spec value",
    .number_weight = 700,
    .label_size = 15,
    .padding = {24, 16, 24, 16},
};

const VisitPages visit{
    .title = "Made to be heard",
    .lead = "Designed in Vancouver, tuned by ear, built to last ten years.",
    .call_to_action = shell.button,
    .fields = {"Your name", "Email", "Colour", "Shipping country"},
};

// Takes the view by value, so it can set the colours and move it on without touching the caller's.
// It overwrites any colours that the caller has set; callers choose only the motion and the
// framing.
void add_speaker(NodeBuilder parent, std::string_view name, std::string_view height, Scene3d view) {
    view.color = "#cfc3b1";
    view.color2 = "#c9974f";
    add_scene(parent, name, "shape:speaker", "fill", height).set_scene(std::move(view));
}

void add_hero(NodeBuilder root) {
    // The glow ends in #0d0d10, the theme's background, so that it melts into the page without an
    // edge. A new background has to be written here too.
    const auto hero = add_section(root, "hero", "radial-gradient(circle at 74% 48%, #3a2a1a 0%, #0d0d10 52%)", 48);
    const auto row = hero.add_box("hero row").row(40);
    // The words are added to the row before the speaker, which puts them first. hero_copy returns
    // the place for the buttons, so they sit with the words.
    hero_buttons(hero_copy(row, welcome, 68), {.label = "Pre-order — $349"}, {.label = "Hear it"});
    add_speaker(row, "speaker", "580px", {.spin = 14, .floating = true, .pitch = 10, .zoom = 0.92F});
}

// The chapters scroll past a stage that stays in view. A phone has no room for both, and shows only the words.
void add_story(NodeBuilder root) {
    const auto story =
        root.add_box("story").row(40).set_align("start").set_padding(0, 48).set_max_width("1240px").set_center();

    // No gap between chapters: three of 90vh make 270vh of words. The stage is 100vh high, so it
    // can stay in view for about 170vh of scrolling before the story ends.
    const auto words = story.add_box("story words").column(0).set_width("fill");
    for (const Heading& chapter : chapters) {
        const auto box = words.add_box("chapter").column(16).set_height("90vh").set_justify("center");
        // On a phone the stage is hidden, so the tall boxes would only leave empty space; height
        // follows the words instead, with padding to part them.
        box.set_component("Chapter").set_phone({.padding = "48 0", .height = "auto"});
        add_accent_text(box, "chapter eyebrow", chapter.eyebrow, 14, 700);
        add_band_title(box, "chapter title", chapter.title).set_font(44, 700);
        add_muted_text(box, "chapter text", chapter.text, 19).set_line_height(1.6F);
    }

    const auto stage = story.add_box("stage").column(0).set_width("fill").set_height("100vh").set_justify("center");
    stage.set_sticky().set_phone({.hide = true});
    // With no spin and no dragging, the scroll alone decides how the speaker is seen, so the view
    // keeps step with the chapter beside it.
    add_speaker(stage, "speaker tour", "78vh", {.spin = 0, .drag = false, .scroll = "tour", .zoom = 0.9F});
}

void add_specs(NodeBuilder root) {
    const auto section = add_section(root, "specs section", "$surface", 80);
    section_heading(section, {.eyebrow = "SPECS", .title = "Small numbers, big sound"}, Alignment::Centered);
    add_figures(section, specs, spec_look);
}

void add_preorder(NodeBuilder root) {
    const auto section = add_section(root, "preorder section", no_bg, 96).set_align("center");
    add_band_title(section, "cta title", "Be the first to hear it.").set_font(46, 700).set_text_align("center");
    add_muted_text(section, "cta text", "Pre-orders ship in March. We'll tell you the day yours leaves.", 18);

    const auto form = section.add_box("newsletter form").row(10).set_width("460px");
    add_field(form, email_field).set_bg("$surface").set_color("$ink");
    add_inline_button(form, "notify", "Notify me");
}

}  // namespace

Site build_product3d_site() {
    // All bands are added before home is moved into the site; root must not be used after that
    // move.
    Page home = band_page("Home");
    const auto root = root_node(home);
    add_hero(root);
    add_story(root);
    add_specs(root);
    add_preorder(root);

    Site site = site_shell(shell.brand, theme, shell);
    append_page(site, "/", std::move(home));
    return site;
}

void add_product3d_pages(Site& site) {
    // Expects the site from build_product3d_site, as the texts in visit are written for that
    // shell.
    add_visit_pages(site, visit);
}

}  // namespace quenro::gallery
