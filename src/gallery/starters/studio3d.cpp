/*
 * Builds a dark studio site, a shell and one home page, from the constant tables near the top.
 * build_studio3d_site takes the root node of an empty page and hands it to four functions in turn.
 * Each adds one part of the page, so the order of the calls is the order of the page. The node is
 * only a handle: the page itself is moved into the site once it is full.
 */
#include "gallery/starters/studio3d.h"

#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "gallery/placeholder_picture.h"
#include "gallery/sections/bands.h"
#include "gallery/sections/buttons.h"
#include "gallery/sections/cards.h"
#include "gallery/sections/collections.h"
#include "gallery/sections/forms.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/shell.h"
#include "gallery/sections/texts.h"
#include "model/builder.h"

namespace quenro::gallery {
namespace {

constexpr Theme theme{
    .bg = "#0b0a1a",
    .surface = "#15132b",
    .ink = "#f5f3ff",
    .muted = "#a5a1c4",
    .line = "#26233f",
    .primary = "#a78bfa",
    .on_primary = "#0b0a1a",
    .soft = "#1e1b3a",
    .font = "Space Grotesk",
};

// The nav links set only a label here, so their address is whatever Link has by default.
const ShellContent shell{
    .brand = "Prism",
    .mark = "◆",
    .nav = {{.label = "Work"}, {.label = "Services"}, {.label = "Studio"}},
    .button = "Start a project",
    .footer_text = "© 2026 Prism Studio · Toronto",
    .footer_links = {"Instagram", "Behance", "LinkedIn"},
};

constexpr Heading welcome{
    .eyebrow = "DIGITAL STUDIO",
    .title = "We build worlds on the web.",
    .text = "Websites, 3D and interactive stories for brands that want to be felt, not just seen.",
};

// The shape is the bare name, such as "gem"; add_services puts "shape:" in front of it.
struct Service {
    std::string_view shape;
    std::string_view color;
    std::string_view title;
    std::string_view text;
};

// Three services fill the one row of the three-column grid in add_services; a fourth would start a
// second row.
constexpr Service services[] = {
    {.shape = "gem",
     .color = "#a78bfa",
     .title = "3D & motion",
     .text = "Products and spaces you can turn in your hand."},
    {.shape = "torus",
     .color = "#f472b6",
     .title = "Websites",
     .text = "Fast, accessible sites with a little magic in them."},
    {.shape = "blob", .color = "#38bdf8", .title = "Brand worlds", .text = "Identities that move, glow and react."},
};

constexpr ItemRow projects[] = {
    {.name = "Nebula — product launch", .meta = "3D site · 2026", .colors = {"#312e81", "#6d28d9", "#c4b5fd"}},
    {.name = "Atlas — museum guide", .meta = "Interactive · 2025", .colors = {"#0c4a6e", "#0e7490", "#a5f3fc"}},
};

void add_hero(NodeBuilder root) {
    const auto hero = root.add_box("hero").column(0).set_padding(40, 48);
    // The gradient ends in the same colour as theme.bg, so the hero runs into the page without an
    // edge. The colour is written out by hand, so a new theme.bg needs the same change on this
    // line.
    hero.set_bg("radial-gradient(circle at 70% 30%, #3b2a7a 0%, #0b0a1a 60%)");

    const auto row = hero.add_box("hero row").row(32).set_max_width("1180px").set_center();
    // hero_copy runs first and returns the node that the buttons go into, so they land with the
    // text and not beside it in the row.
    hero_buttons(hero_copy(row, welcome, 72), {.label = "See our work"},
                 {.label = "Say hello", .href = "mailto:hello@prism.example"});
    add_scene(row, "shapes", "shape:trio", "fill", "580px")
        .set_scene({.color = "#a78bfa",
                    .color2 = "#f472b6",
                    .spin = 6,
                    .follow = true,
                    .floating = true,
                    .pitch = 8,
                    .shadow = false});
}

void add_services(NodeBuilder root) {
    const auto section = add_section(root, "services section", no_bg, 88);
    section_heading(section, {.eyebrow = "SERVICES", .title = "What we make"}, Alignment::Centered);

    const auto grid = section.add_box("service grid").grid(3, 22);
    for (const Service& service : services) {
        const auto card = add_outlined_card(grid, "service card", "ServiceCard");
        // The first service gives "shape:gem". Its colour is copied into a std::string explicitly,
        // because a string_view doesn't convert to one by itself.
        add_scene(card, "service shape", fmt::format("shape:{}", service.shape), "fill", "180px")
            .set_scene({.color = std::string(service.color),
                        .color2 = "#ffffff",
                        .spin = 25,
                        .drag = false,
                        .zoom = 0.8F,
                        .shadow = false});
        add_card_title(card, "service title", service.title, 22);
        add_muted_text(card, "service text", service.text, 15);
    }
}

void add_projects(NodeBuilder root) {
    const auto section = add_section(root, "work section", no_bg, 40);
    section_heading(section, {.eyebrow = "SELECTED WORK", .title = "Recent projects"}, Alignment::Left);

    const auto grid = section.add_box("project grid").grid(2, 24);
    for (const ItemRow& project : projects) {
        const auto card = add_panel(grid, "project card", 12, 16).set_component("ProjectCard");
        // The picture is made from the three colours of the row, so a project needs no image of
        // its own.
        add_card_picture(card, "project picture", "300px", 12).set_src(placeholder_picture("abstract", project.colors));
        add_card_title(card, "project title", project.name, 20);
        add_muted_text(card, "project meta", project.meta, 14);
    }
}

void add_contact(NodeBuilder root) {
    const auto band = add_centered_band(root, "contact band", "$surface", 96, 16);
    add_band_title(band, "contact title", "Have something in mind?").set_font(44, 700);

    const auto form = band.add_box("contact form").row(10).set_width("520px").set_wrap();
    // The band is painted in $surface, so the field takes $bg to stand out from it.
    add_field(form, email_field).set_bg("$bg").set_color("$ink");
    add_inline_button(form, "send", "Let's talk");
}

}  // namespace

Site build_studio3d_site() {
    Page home = band_page("Home");
    const auto root = root_node(home);
    add_hero(root);
    add_services(root);
    add_projects(root);
    add_contact(root);

    Site site = site_shell("Prism Studio", theme, shell);
    // The page is moved away here, so root must not be used after this line.
    append_page(site, "/", std::move(home));
    return site;
}

}  // namespace quenro::gallery
