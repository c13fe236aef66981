/*
 * Builds the home page of a designer's personal site and puts it in a shell with a dark theme.
 * Four functions each add one band to the page's root, in the order in which a visitor scrolls
 * past them: greeting, projects, about and contact. They take their words from the constants at
 * the top, and loops turn the lists of projects and skills into cards and pills.
 */
#include "gallery/starters/portfolio.h"

#include <string_view>
#include <utility>

#include "gallery/placeholder_picture.h"
#include "gallery/sections/bands.h"
#include "gallery/sections/cards.h"
#include "gallery/sections/collections.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/shell.h"
#include "gallery/sections/texts.h"
#include "model/builder.h"

namespace quenro::gallery {
namespace {

constexpr Theme theme{
    .bg = "#0a0a0a",
    .surface = "#161616",
    .ink = "#fafafa",
    .muted = "#a3a3a3",
    .line = "#262626",
    .primary = "#22d3ee",
    .on_primary = "#0a0a0a",
    .soft = "#083344",
    .font = "Inter",
};

// Shared by the header button and the large link in the contact band, so both open the same
// address. The label is what the visitor reads and the href carries the "mailto:" prefix; a new
// address must be put in both.
constexpr Link mailbox{.label = "noor@vale.example", .href = "mailto:noor@vale.example"};

// The nav entries have labels and no href, so this table alone gives them nowhere to go.
const ShellContent shell{
    .brand = "Noor Vale",
    .mark = "◐",
    .nav = {{.label = "Work"}, {.label = "About"}, {.label = "Contact"}},
    .button = "Say hello",
    .button_href = mailbox.href,
    .footer_text = "© 2026 Noor Vale",
    .footer_links = {"Read.cv", "GitHub", "LinkedIn"},
};

constexpr Heading welcome{
    .title = "Hi, I'm Noor — a product designer making calm, useful software.",
    .text = "Ten years designing tools for doctors, banks and small shops. Now at Northwind, previously Globex.",
};

// A new entry needs no other change, as add_projects makes a card from each. The colours are
// handed as they are to placeholder_picture, which draws the card's picture from them.
constexpr ItemRow projects[] = {
    {.name = "Clinic scheduling", .meta = "Northwind · 2025", .colors = {"#164e63", "#0e7490", "#67e8f9"}},
    {.name = "Small-business banking", .meta = "Globex · 2023", .colors = {"#3b0764", "#6b21a8", "#e9d5ff"}},
    {.name = "Recipe app", .meta = "Side project · 2022", .colors = {"#7c2d12", "#c2410c", "#fed7aa"}},
    {.name = "Design system", .meta = "Globex · 2021", .colors = {"#14532d", "#15803d", "#bbf7d0"}},
};

constexpr std::string_view about =
    "I like problems with real people on the other end: a nurse between two patients, a baker closing the till. I do "
    "my best work sitting beside the people who will use the product, sketching until it fits their day.";

constexpr std::string_view skills[] = {"Product design", "Design systems", "Prototyping", "Research", "Front-end"};

void add_hero(NodeBuilder root) {
    const auto hero = add_section(root, "hero", no_bg, 104);
    // The same colour as the theme's primary, written out, so the two have to be changed together.
    add_scene(hero, "hero blob", "shape:blob", "200px", "200px").set_scene(ornament("#22d3ee", 18));
    add_hero_title(hero, welcome.title).set_font(60, 700).set_max_width("960px").set_line_height(1.1F);
    add_muted_text(hero, "hero text", welcome.text, 20).set_max_width("640px");
}

void add_projects(NodeBuilder root) {
    const auto section = add_section(root, "work section", no_bg, 40);
    add_band_title(section, "work title", "Selected work").set_font(30, 700);

    // Two columns, so the four projects make two rows of two; a fifth would stand alone in a third
    // row.
    const auto grid = section.add_box("project grid").grid(2, 24);
    for (const ItemRow& project : projects) {
        const auto card = add_panel(grid, "project card", 14, 18).set_component("ProjectCard");
        add_card_picture(card, "project picture", "300px", 12).set_src(placeholder_picture("ui", project.colors));

        // "between" pushes the name and the client to opposite edges of the card.
        const auto row = card.add_box("project row").row(8).set_justify("between").set_padding(4);
        add_card_title(row, "project title", project.name, 20);
        add_muted_text(row, "project meta", project.meta, 14);
    }
}

void add_about(NodeBuilder root) {
    // The title keeps a fixed 220px and the text fills what is left of the row, so the paragraph
    // never slides under the title.
    const auto row = add_section(root, "about section", no_bg, 96).add_box("about row").row(56).set_align("start");
    add_band_title(row, "about title", "About").set_font(30, 700).set_width("220px");

    const auto text = row.add_box("about text").column(18).set_width("fill");
    add_muted_text(text, "about paragraph", about, 19).set_line_height(1.7F);
    // Wrapping lets the pills run on to another line when the row is too narrow for all of them.
    const auto pills = text.add_box("skills").row(8).set_wrap();
    for (const std::string_view skill : skills) {
        add_pill(pills, "skill", skill).set_font(14, 600).set_color("$primary").set_padding(6, 14);
    }
}

void add_contact(NodeBuilder root) {
    const auto band = add_centered_band(root, "contact", "$surface", 96, 14);
    add_muted_text(band, "contact text", "Open to new projects from spring 2027", 16);
    band.add_link("contact email", mailbox.label).set_href(mailbox.href).set_font(48, 700).set_color("$primary");
}

}  // namespace

Site build_portfolio_site() {
    // The page is finished before it is moved into the site. After the move, home no longer holds
    // it, so a new band belongs above, with the others.
    Page home = band_page("Home");
    const auto root = root_node(home);
    add_hero(root);
    add_projects(root);
    add_about(root);
    add_contact(root);

    Site site = site_shell(shell.brand, theme, shell);
    append_page(site, "/", std::move(home));
    return site;
}

}  // namespace quenro::gallery
