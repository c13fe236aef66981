/*
 * Builds a restaurant's site in two stages. The first makes the shell, the home page and the menu;
 * the second adds a story page and a booking page, then gives the matching links their new text
 * and targets. Content lives in constants at the top, and the functions below turn the opening
 * hours and the menu's courses into rows, while shared section builders lay out the rest.
 */
#include "gallery/starters/restaurant.h"

#include <string_view>
#include <utility>
#include <vector>

#include "gallery/placeholder_picture.h"
#include "gallery/sections/bands.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/shell.h"
#include "gallery/sections/standard_pages.h"
#include "gallery/sections/texts.h"
#include "gallery/sections/tints.h"
#include "gallery/starters/restaurant_bands.h"
#include "model/builder.h"

namespace quenro::gallery {
namespace {

constexpr Theme theme{
    .bg = "#fffaf3",
    .surface = "#f7ecdd",
    .ink = "#3b2a20",
    .muted = "#8a6f5c",
    .line = "#e8d8c3",
    .primary = "#c2410c",
    .on_primary = "#ffffff",
    .soft = "#fde8d0",
    .font = "Georgia",
};

// "Visit" and the button have no href yet. Their labels are what the table links matches on, so
// renaming one here means renaming it there, or it stays without a target.
const ShellContent shell{
    .brand = "Olive & Fig",
    .mark = "❦",
    .nav = {{.label = "Home", .href = "/"}, {.label = "Menu", .href = "/menu"}, {.label = "Visit"}},
    .button = "Book a table",
    .footer_text = "© 2026 Olive & Fig · 214 Quince Lane, Vancouver",
    .footer_links = {"Instagram", "Gift cards", "Private dining"},
};

// The first button has the same label as the one in the header and likewise no href, while the
// second leads to the menu page, which the first stage already adds.
constexpr RestaurantHero hero{
    .heading = {.eyebrow = "SINCE 1998 · VANCOUVER",
                .title = "Seasonal food, cooked with care.",
                .text = "A neighbourhood kitchen serving Mediterranean plates, wood-fired bread and natural wine."},
    .primary = {.label = "Book a table"},
    .secondary = {.label = "See the menu", .href = "/menu"},
    .pad_y = 72,
    .title_size = 60,
    .picture_height = "500px",
    .picture_radius = 260,
    .colors = {"#fdba74", "#f97316", "#7c2d12"},
};

// All three dishes are also on the menu below, with their prices written again: $26, $24 and $12.
// A new price has to go in both places. The descriptions may differ, and two are shorter on the
// menu.
const DishBand signature{
    .name = "dishes section",
    .heading = {.eyebrow = "FROM THE KITCHEN", .title = "Signature dishes"},
    .pad_y = 88,
    .picture_size = "240px",
    .price_size = 17,
    .dishes =
        {
            {.name = "Charred octopus", .text = "Smoked paprika, potato, lemon", .price = "$26", .colors = tints::red},
            {.name = "Wild mushroom risotto",
             .text = "Aged parmesan, thyme, brown butter",
             .price = "$24",
             .colors = {"#e7e5e4", "#d6d3d1", "#57534e"}},
            {.name = "Fig & almond tart",
             .text = "Honey cream, toasted almonds",
             .price = "$12",
             .colors = {"#e9d5ff", "#d8b4fe", "#6b21a8"}},
        },
};

struct Hours {
    std::string_view day;
    std::string_view time;
};

// One entry is one line on the page, not one day, so days with the same hours can share it, as
// "Tue – Thu" does.
constexpr Hours opening_hours[] = {
    {.day = "Monday", .time = "Closed"},
    {.day = "Tue – Thu", .time = "5 pm – 10 pm"},
    {.day = "Fri – Sat", .time = "5 pm – 11 pm"},
    {.day = "Sunday", .time = "11 am – 3 pm"},
};

constexpr Heading menu_heading{
    .eyebrow = "SPRING MENU",
    .title = "Our menu",
    .text = "Everything is made here, from the bread to the ice cream.",
};

// Courses and dishes appear in the order written. No colours are given, since add_menu_item shows
// only the name, the text and the price.
const MenuGroup menu[] = {
    {.title = "Starters",
     .dishes =
         {
             {.name = "Warm focaccia", .text = "Olive oil, sea salt, rosemary", .price = "$8"},
             {.name = "Burrata", .text = "Blood orange, pistachio, basil", .price = "$16"},
             {.name = "Charred octopus", .text = "Smoked paprika, potato, lemon", .price = "$26"},
         }},
    {.title = "Mains",
     .dishes =
         {
             {.name = "Wild mushroom risotto", .text = "Aged parmesan, thyme", .price = "$24"},
             {.name = "Roast half chicken", .text = "Salsa verde, crispy potatoes", .price = "$29"},
             {.name = "Grilled sea bream", .text = "Fennel, capers, brown butter", .price = "$32"},
         }},
    {.title = "Desserts",
     .dishes =
         {
             {.name = "Fig & almond tart", .text = "Honey cream", .price = "$12"},
             {.name = "Olive oil cake", .text = "Citrus, crème fraîche", .price = "$11"},
         }},
};

// Used only by add_restaurant_pages, so a site that has been through the first stage alone does
// not contain these words.
const StoryPage story{
    .name = "Our story",
    .heading = {.eyebrow = "OUR STORY",
                .title = "A kitchen built around the market",
                .text = "We write the menu every morning after the market, and cook it over wood."},
    .parts =
        {
            {.title = "From the farm",
             .text =
                 "Three farms in the valley grow most of what we serve, and tell us each week what is at its best."},
            {.title = "Over the fire",
             .text = "The oven is lit at dawn for the bread, and its last embers roast the evening's fish."},
            {.title = "A table for everyone",
             .text = "Come for a birthday or a bowl of olives: we always keep a few seats for neighbours who walk in."},
        },
    .facts = {{"2014", "first dinner"}, {"3", "farms we buy from"}, {"60", "seats"}},
    .colors = tints::orange,
};

// The phone number and address are also in add_visit, and the address is in the footer too; keep
// them the same.
const FormPage booking{
    .name = "Book a table",
    .heading = {.eyebrow = "RESERVATIONS",
                .title = "Book a table",
                .text = "For six or more, or a private room, tell us below and we'll call you back."},
    .form = "booking form",
    .fields = {"Your name", "Phone", "Date and time", "How many people?", "Anything we should know?"},
    .button = "Request a table",
    .details =
        {
            {.title = "OPEN", .text = "Tue–Sun, 5pm–11pm"},
            {.title = "PHONE", .text = "(604) 555-0142"},
            {.title = "WHERE", .text = "214 Quince Lane, Vancouver"},
        },
};

// Each match is a label in the shell, and each href a path that add_restaurant_pages appends. The
// second row keeps its text and changes only the target. The vector is filled at start-up, so
// add_restaurant_pages must not be called while another file's globals are still being set up.
const std::vector<RelabelRow> links = {
    {.match = "Visit", .text = "Our story", .href = "/story"},
    {.match = "Book a table", .text = "Book a table", .href = "/book"},
};

void add_visit(NodeBuilder root) {
    // Hours and address both fill, so they share the row evenly with a gap of 48 between them.
    const auto row = add_section(root, "visit section", no_bg, 88).add_box("visit row").row(48);

    const auto hours = row.add_box("hours").column(12).set_width("fill");
    hours.add_heading("hours title", "Opening hours", 2).set_font(32, 800);
    for (const Hours& entry : opening_hours) {
        // Every line gets the same component name, which marks them as copies of one design.
        // "between" sets the day at one edge and the time at the other.
        const auto line =
            hours.add_box("hours row").row(8).set_justify("between").set_padding(10, 0).set_component("HoursRow");
        line.add_text("day", entry.day).set_font(17, 600);
        line.add_text("time", entry.time).set_font_size(17);
    }

    const auto address = row.add_box("address").column(12).set_width("fill");
    address.add_heading("address title", "Find us", 2).set_font(32, 800);
    address.add_text("address text", "214 Quince Lane, Vancouver · (604) 555-0142");
    // A drawn placeholder stands where the map goes; it does not depend on the address above it.
    address.add_image("map", "fill", "220px").set_src(placeholder_picture("photo", tints::lime));
}

void add_menu_item(NodeBuilder group, const Dish& dish) {
    const auto item =
        group.add_box("menu item").row(16).set_justify("between").set_padding(14, 0).set_component("MenuItem");
    // The name and description share a column that fills the row, which keeps the price at the far
    // edge however short the text is.
    const auto text = item.add_box("menu item text").column(2).set_width("fill");
    text.add_text("menu item name", dish.name).set_font(18, 700).set_color("$ink");
    add_muted_text(text, "menu item description", dish.text, 15);
    item.add_text("menu item price", dish.price).set_font(18, 700).set_color("$ink");
}

Page menu_page() {
    Page page = band_page("Menu");
    // Narrower than a full section, so that the eye can follow a line from a dish to its price.
    const auto section = add_section(root_node(page), "menu section", no_bg, 72).set_max_width("820px");
    section_heading(section, menu_heading, Alignment::Centered);

    for (const MenuGroup& course : menu) {
        // The group is made once for each course and its dishes are added inside it, so a course
        // without dishes would still show its title.
        const auto group = add_menu_group(section, course.title);
        for (const Dish& dish : course.dishes) add_menu_item(group, dish);
    }
    return page;
}

}  // namespace

Site build_restaurant_site() {
    // The home page is complete before std::move hands it to the site. menu_page needs no move,
    // because its result is already a temporary.
    Page home = band_page("Home");
    const auto root = root_node(home);
    add_restaurant_hero(root, hero);
    add_dish_band(root, signature);
    add_visit(root);

    Site site = site_shell(shell.brand, theme, shell);
    append_page(site, "/", std::move(home));
    append_page(site, "/menu", menu_page());
    return site;
}

void add_restaurant_pages(Site& site) {
    // Call this on the site from build_restaurant_site, whose labels the table links expects.
    // Relabelling comes last, when the pages at "/story" and "/book" are already in the site and
    // the new links have somewhere to lead.
    append_page(site, "/story", story_sections(story));
    add_site_page(site, "Book", "/book", form_section(booking));
    relabel_links(site, links);
}

}  // namespace quenro::gallery
