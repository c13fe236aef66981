/*
 * Builds a site with a single page: four add_ functions append their bands to the page root in the
 * order they are called, and the finished page moves into a Site made from the shell and theme.
 * Projects and services are arrays that loops turn into cards, so their content can change without
 * touching the layout.
 */
#include "gallery/starters/studio.h"

#include <string_view>
#include <utility>

#include "gallery/placeholder_picture.h"
#include "gallery/sections/bands.h"
#include "gallery/sections/cards.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/shell.h"
#include "gallery/sections/texts.h"
#include "gallery/sections/tints.h"
#include "model/builder.h"

namespace quenro::gallery {
namespace {

// Names with a dollar sign in the bands, such as "$ink" in add_contact, point to these fields.
constexpr Theme theme{
    .bg = "#faf7f2",
    .surface = "#f1ece4",
    .ink = "#1c1917",
    .muted = "#78716c",
    .line = "#e2dbd0",
    .primary = "#ea580c",
    .on_primary = "#ffffff",
    .soft = "#ffedd5",
    .font = "Georgia",
};

const ShellContent shell{
    .brand = "Field & Form",
    .mark = "●",
    .nav = {{.label = "Work"}, {.label = "Services"}, {.label = "Studio"}, {.label = "Contact"}},
    .button = "Start a project",
    .footer_text = "© 2026 Field & Form Studio",
    .footer_links = {"Instagram", "Dribbble", "LinkedIn"},
};

// The content of one card in the project grid. picture is the kind passed to placeholder_picture,
// such as "food" or "ui", and colors are the tones that go with it.
struct Project {
    std::string_view title;
    std::string_view tags;
    std::string_view picture;
    PictureColors colors;
};

constexpr Project projects[] = {
    {.title = "Oat & Honey", .tags = "Brand identity · Packaging", .picture = "product", .colors = tints::orange},
    {.title = "Harbour Bank", .tags = "Website · Design system", .picture = "ui", .colors = tints::blue},
    {.title = "Atlas Coffee",
     .tags = "Brand · Store design",
     .picture = "food",
     .colors = {"#e7e5e4", "#d6d3d1", "#78350f"}},
    {.title = "Northlight", .tags = "Campaign · Photography", .picture = "photo", .colors = tints::emerald},
};

// Feature is reused here with a number in icon, which add_services prints as accent text. The
// numbers are typed by hand, so moving an entry means renumbering the others.
constexpr Feature services[] = {
    {.icon = "01", .title = "Brand identity", .text = "Names, logos and the systems that hold them together."},
    {.icon = "02", .title = "Websites", .text = "Clear, fast sites that are a pleasure to read."},
    {.icon = "03", .title = "Packaging", .text = "Boxes and labels that earn a place on the shelf."},
    {.icon = "04", .title = "Art direction", .text = "Photography and campaigns with a point of view."},
};

void add_hero(NodeBuilder root) {
    const auto hero = add_section(root, "hero", no_bg, 96);
    add_eyebrow(hero, "INDEPENDENT DESIGN STUDIO · LISBON");
    add_hero_title(hero, "We design brands people remember.")
        .set_font(84, 700)
        .set_max_width("980px")
        .set_line_height(1.02F);

    constexpr std::string_view text =
        "Identity, websites and packaging for companies with something to say. Small team, close work, no fuss.";
    add_muted_text(hero, "hero text", text, 21).set_max_width("620px").set_line_height(1.6F);
}

void add_projects(NodeBuilder root) {
    const auto section = add_section(root, "work section", no_bg, 40);
    section_heading(section, {.eyebrow = "SELECTED WORK", .title = "Recent projects"}, Alignment::Left);

    // Two columns, so the four projects make two even rows.
    const auto grid = section.add_box("project grid").grid(2, 28);
    for (const Project& project : projects) {
        const auto card = grid.add_box("project card").column(14).set_component("ProjectCard");
        add_card_picture(card, "project picture", "360px", 18)
            .set_src(placeholder_picture(project.picture, project.colors));
        add_card_title(card, "project title", project.title, 24);
        add_muted_text(card, "project tags", project.tags, 15);
    }
}

void add_services(NodeBuilder root) {
    const auto section = add_section(root, "services section", no_bg, 96);
    section_heading(section, {.eyebrow = "WHAT WE DO", .title = "Services"}, Alignment::Left);

    // One column for each of the four services; a fifth would wrap to a second row by itself.
    const auto grid = section.add_box("service grid").grid(4, 24);
    for (const Feature& service : services) {
        const auto box = grid.add_box("service").column(10).set_padding(24, 0).set_component("Service");
        add_accent_text(box, "service number", service.icon, 15, 700);
        add_card_title(box, "service title", service.title, 22);
        add_muted_text(box, "service text", service.text, 15);
    }
}

void add_contact(NodeBuilder root) {
    // The band turns the theme around, with the ink colour as its background. The link's #faf7f2
    // is the same value as the theme's bg but written out, so it does not follow a change there.
    const auto band = add_centered_band(root, "contact band", "$ink", 96, 18);
    band.add_text("contact eyebrow", "HAVE A PROJECT IN MIND?").set_font(14, 700).set_color("#fdba74");
    // The address appears twice, as the visible text and in the mailto target, and both have to
    // change together.
    band.add_link("contact email", "hi@field.example")
        .set_href("mailto:hi@field.example")
        .set_font(44, 700)
        .set_color("#faf7f2");
}

}  // namespace

Site build_studio_site() {
    Page home = band_page("Home");
    // The bands reach home through this handle, so they must be added before home is moved into
    // the site below.
    const auto root = root_node(home);
    add_hero(root);
    add_projects(root);
    add_services(root);
    add_contact(root);

    Site site = site_shell(shell.brand, theme, shell);
    append_page(site, "/", std::move(home));
    return site;
}

}  // namespace quenro::gallery
