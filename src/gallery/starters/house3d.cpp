/*
 * Builds a site that presents one house as a 3D model, with key figures, three room cards and a
 * viewing form below it. The theme, the model and the extra pages are not defined here: they come
 * from helpers named after the house, and this code adds the home page and its wording.
 * build_house3d_site fills the page, creates the shell, registers the model's asset and then files
 * the page under "/". add_house3d_pages runs on the finished site.
 */
#include "gallery/starters/house3d.h"

#include <utility>

#include "gallery/placeholder_picture.h"
#include "gallery/sections/bands.h"
#include "gallery/sections/cards.h"
#include "gallery/sections/collections.h"
#include "gallery/sections/figures.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/shell.h"
#include "gallery/sections/texts.h"
#include "gallery/sections/tints.h"
#include "gallery/starters/maple_house.h"
#include "model/builder.h"

namespace quenro::gallery {
namespace {

const ShellContent shell{
    .brand = "Maple House",
    .mark = "⌂",
    .nav = {{.label = "The house"}, {.label = "Inside"}, {.label = "Viewings"}},
    .button = "Book a viewing",
    .footer_text = "© 2026 Northshore Homes · Sales office open daily 10–5",
    .footer_links = {"Brochure", "Floor plans", "Contact"},
};

// The text tells visitors to drag and to scroll, which relies on the scene settings in add_hero;
// change the two together.
constexpr Heading welcome{
    .eyebrow = "NEW HOMES · NORTH VANCOUVER",
    .title = "Maple House",
    .text =
        "Three bedrooms, a garden, and light from every side. Turn it round — drag the house — and scroll to see it "
        "from above.",
};

constexpr Fact facts[] = {
    {"3", "bedrooms"}, {"2", "bathrooms"}, {"148 m²", "of living space"}, {"2027", "ready to move in"}};

// Each figure gets its own "$surface" tile with rounded corners, which stands out because the
// section around it is given no background.
constexpr FigureLook fact_look{
    .name = "fact",
    .number_name = "fact value",
    .number_size = 38,
    .number_weight = 700,
    .label_size = 15,
    .padding = {22, 12, 22, 12},
    .bg = "$surface",
    .radius = 16,
};

constexpr Heading inside{
    .eyebrow = "INSIDE",
    .title = "Made for everyday life",
    .text = "Oak floors, wide windows, and a kitchen that opens onto the garden.",
};

// Uses the collection row type as a plain record: these rows go straight into cards, not into a
// collection. meta is left out because add_rooms doesn't read it.
constexpr ItemRow rooms[] = {
    {.name = "Living room", .colors = {"#fde68a", "#fcd34d", "#a16207"}, .text = "South-facing, 5 m of glass"},
    {.name = "Kitchen", .colors = tints::lime, .text = "Island, pantry, garden doors"},
    {.name = "Main bedroom", .colors = tints::lavender, .text = "Walk-in closet, ensuite"},
};

const ViewingBand viewing{
    .words = {.title = "Come and see it",
              .text = "The show home is open daily, 10 to 5. Book a time and we'll have the coffee ready."},
    .pad_y = 88,
    .title_size = 40,
    .fields = {name_field, email_field, {.name = "when", .placeholder = "When suits you?"}},
};

void add_hero(NodeBuilder root) {
    const auto hero = add_section(root, "hero", no_bg, 56).set_align("center").set_gap(18);
    add_eyebrow(hero, welcome.eyebrow);
    add_hero_title(hero, welcome.title).set_font(72, 700).set_text_align("center");
    add_muted_text(hero, "hero text", welcome.text, 19).set_text_align("center").set_max_width("640px");
    // The model starts at a yaw of 35 and a pitch of 28, so it is first seen from a corner and not
    // face on. The "rise" scroll setting goes with the promise of a view from above in the hero
    // text.
    add_scene(hero, "house", maple_house_model, "fill", "600px")
        .set_scene({.spin = 5, .scroll = "rise", .yaw = 35, .pitch = 28, .zoom = 1.05F})
        .set_radius(24)
        .set_bg("linear-gradient(180deg, #e9f0f5 0%, #f6f2ea 100%)");
}

void add_rooms(NodeBuilder root) {
    const auto section = add_section(root, "inside section", no_bg, 80);
    section_heading(section, inside, Alignment::Left);

    const auto grid = section.add_box("room grid").grid(3, 22);
    // Three rooms fill one row of the three-column grid; a fourth would wrap onto a second row.
    for (const ItemRow& room : rooms) {
        const auto card = grid.add_box("room card").column(10).set_component("RoomCard");
        add_card_picture(card, "room photo", "240px", 16).set_src(placeholder_picture("photo", room.colors));
        add_card_title(card, "room title", room.name, 22);
        add_muted_text(card, "room text", room.text, 15);
    }
}

}  // namespace

Site build_house3d_site() {
    Page home = band_page("Home");
    const auto root = root_node(home);
    add_hero(root);
    // Figures need no function of their own: the section is created in the argument and filled at
    // once. Its place between the two calls puts it between hero and rooms on the page.
    add_figures(add_section(root, "facts", no_bg, 40), facts, fact_look);
    add_rooms(root);
    add_viewing_band(root, viewing);

    Site site = site_shell(shell.brand, maple_house_theme, shell);
    // The hero scene shows maple_house_model, and this call adds that model's asset to the site.
    add_maple_house_asset(site);
    append_page(site, "/", std::move(home));
    return site;
}

void add_house3d_pages(Site& site) {
    // Passes only the title and lead; the viewing constant above serves the home page alone.
    add_viewing_pages(site, "A house built around the light",
                      "Three bedrooms, a garden that faces south, and a kitchen at the heart of it.");
}

}  // namespace quenro::gallery
