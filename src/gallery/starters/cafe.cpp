/*
 * Builds a coffee shop with two pages: a home page that is also the menu, and a "Visit" page. The
 * texts, colours and menu items are constants at the top, and the functions below turn them into
 * nodes and rows. `menu_rows` and `menu_collection` make the table, and one card on the home page
 * repeats over it, so a new item needs only a new entry in `menu`. `build_cafe_site` puts the
 * bands, the shell, the table and the pages together.
 */
#include "gallery/starters/cafe.h"

#include <string_view>
#include <utility>
#include <vector>

#include "gallery/placeholder_picture.h"
#include "gallery/sections/bands.h"
#include "gallery/sections/buttons.h"
#include "gallery/sections/cards.h"
#include "gallery/sections/collections.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/panel_hero.h"
#include "gallery/sections/shell.h"
#include "gallery/sections/standard_pages.h"
#include "gallery/sections/texts.h"
#include "gallery/sections/tints.h"
#include "model/builder.h"

namespace quenro::gallery {
namespace {

// `heading_font` is left out, so headings use DM Sans as well.
constexpr Theme theme{
    .bg = "#fffaf5",
    .surface = "#f5ece3",
    .ink = "#2b1d14",
    .muted = "#7a6455",
    .line = "#eadccd",
    .primary = "#b45309",
    .on_primary = "#ffffff",
    .soft = "#fdebd3",
    .font = "DM Sans",
};

// "/" and "/visit" are the paths under which `build_cafe_site` appends its pages, so a path must
// be changed in both places. "#account" and "#cart" are not pages of this site. The vectors inside
// keep this from being constexpr.
const ShellContent shell{
    .brand = "Ember Coffee",
    .mark = "☕",
    .nav = {{.label = "Menu", .href = "/"},
            {.label = "Visit", .href = "/visit"},
            {.label = "Sign in", .href = "#account"}},
    .button = "Your order",
    .button_href = "#cart",
    .footer_text = "© 2026 Ember Coffee · 88 Water Street · Open 7am–6pm every day",
    .footer_links = {"Instagram", "Gift cards", "Jobs"},
};

constexpr Heading welcome{
    .eyebrow = "ORDER AHEAD · PICK UP IN 10 MINUTES",
    .title = "Skip the line. Your coffee is waiting.",
    .text =
        "Choose your drink, size and milk, pay by card, and pick it up at the counter. Order as a guest, or make an "
        "account to keep your card and see your past orders.",
};

// Names the table in three places: the collection itself, the card that repeats over it and the
// search box that filters it.
constexpr std::string_view menu_id = "menu";

// The amount after a choice is added to the item's price.
constexpr std::string_view sizes = "Small, Medium +0.50, Large +1.00";
// A choice without an amount leaves the price as it is. A latte at 4.50, Medium with Oat, comes to
// 4.50 + 0.50 + 0.75 = 5.75.
constexpr std::string_view milks = "Whole, Oat +0.75, Almond +0.75, Skim";

// One row of the menu before it becomes a collection item. The price is a bare number as text,
// since the card writes the currency sign. `size`, `milk` and `extra` are comma-separated choices,
// and stay empty for an item that does not offer them.
struct MenuItem {
    std::string_view name;
    std::string_view price;
    std::string_view category;
    std::string_view text;
    std::string_view size;
    std::string_view milk;
    std::string_view extra;
    PictureColors colors;
};

// Items that leave out a list of choices get an empty one: the flat white has no sizes, and the
// croissant has only `extra`. Colours are given in the order from, to, shape.
constexpr MenuItem menu[] = {
    {.name = "Latte",
     .price = "4.50",
     .category = "Coffee",
     .text = "Espresso and steamed milk, a thin layer of foam.",
     .size = sizes,
     .milk = milks,
     .colors = {"#f5e6d3", "#d9b38c", "#6f4e37"}},
    {.name = "Cappuccino",
     .price = "4.25",
     .category = "Coffee",
     .text = "Espresso under a deep cap of foam, dusted with cocoa.",
     .size = sizes,
     .milk = milks,
     .colors = {"#f3e3cf", "#cfa77c", "#7b4a2a"}},
    {.name = "Flat white",
     .price = "4.75",
     .category = "Coffee",
     .text = "A double shot and silky milk, short and strong.",
     .milk = milks,
     .colors = {"#f8efe3", "#e0c3a0", "#8a5a36"}},
    {.name = "Americano",
     .price = "3.25",
     .category = "Coffee",
     .text = "Espresso over hot water, clean and dark.",
     .size = sizes,
     .extra = "Single shot, Extra shot +1.00",
     .colors = {"#e7d8c9", "#a98467", "#3b2416"}},
    {.name = "Mocha",
     .price = "5.25",
     .category = "Coffee",
     .text = "Espresso, dark chocolate and steamed milk.",
     .size = sizes,
     .milk = milks,
     .colors = {"#ecd9cc", "#b88a6d", "#4e2a1c"}},
    {.name = "Matcha latte",
     .price = "5.00",
     .category = "Tea",
     .text = "Stone-ground green tea, whisked to order.",
     .size = sizes,
     .milk = milks,
     .colors = {"#e6f2d9", "#b5d48f", "#4d7c0f"}},
    {.name = "Chai latte",
     .price = "4.75",
     .category = "Tea",
     .text = "Black tea simmered with ginger, cardamom and cinnamon.",
     .size = sizes,
     .milk = milks,
     .colors = {"#fbe8d3", "#e3b07e", "#9a5524"}},
    {.name = "Croissant",
     .price = "3.50",
     .category = "Bakery",
     .text = "All-butter, baked here every morning.",
     .extra = "As is, Warmed",
     .colors = {"#fdecc8", "#e9b872", "#92400e"}},
    {.name = "Banana bread",
     .price = "3.75",
     .category = "Bakery",
     .text = "A thick slice, with toasted walnuts.",
     .extra = "As is, Warmed",
     .colors = {"#fbf0cf", "#dfbf78", "#7c4a1d"}},
    {.name = "Breakfast sandwich",
     .price = "6.95",
     .category = "Food",
     .text = "Egg and aged cheddar on a toasted brioche bun.",
     .extra = "Bacon, Spinach",
     .colors = {"#fef3c7", "#fbc56a", "#b45309"}},
};

// The numbers are part of the titles, so moving or adding a step means renumbering by hand. Three
// steps fill the three columns of `add_steps`.
constexpr Passage steps[] = {
    {.title = "1 · Choose", .text = "Pick your drinks and food, with the size, milk and extras you like."},
    {.title = "2 · Pay",
     .text = "Pay by card. Guests type their card each time; with an account you can keep it for next time."},
    {.title = "3 · Pick up",
     .text = "We start as soon as the order comes in. Tell us a pickup time in the note if it's for later."},
};

// Content for `story_sections`. Each fact is a large figure and the line under it, and the three
// of them make a band of three columns.
const StoryPage visit{
    .name = "Visit",
    .heading = {.eyebrow = "VISIT US",
                .title = "88 Water Street",
                .text = "Open 7am–6pm every day. Order ahead online, or come in and say hello."},
    .parts =
        {
            {.title = "Pickup", .text = "Orders wait at the end of the counter, with your name on the cup."},
            {.title = "Seats", .text = "Twenty seats by the window, free wifi, and plugs at every table."},
            {.title = "Beans", .text = "Roasted every week by a small roaster up the coast."},
        },
    .facts = {{"7am", "we open"}, {"10 min", "to have it ready"}, {"20", "seats by the window"}},
    .colors = tints::orange,
};

// The keys must match those of the fields in `menu_collection`. Each picture is drawn from the
// item's own colours, so no image files are needed.
std::vector<ItemValues> menu_rows() {
    std::vector<ItemValues> rows;
    for (const MenuItem& item : menu) {
        rows.push_back(item_values({
            {"name", item.name},
            {"price", item.price},
            {"image", placeholder_picture("food", item.colors)},
            {"text", item.text},
            {"category", item.category},
            {"size", item.size},
            {"milk", item.milk},
            {"extra", item.extra},
        }));
    }
    return rows;
}

Collection menu_collection() {
    // Fields of kind "options" hold the choice lists, such as "Small, Medium +0.50, Large +1.00".
    // The markers on the menu card use the keys "name", "price", "image", "text" and "category",
    // so renaming one of them means changing the card too.
    std::vector<Field> fields = {
        {.key = "name", .label = "Name", .kind = "text"},
        {.key = "price", .label = "Price", .kind = "price"},
        {.key = "image", .label = "Picture", .kind = "image"},
        {.key = "text", .label = "Description", .kind = "long"},
        {.key = "category", .label = "Category", .kind = "text"},
        {.key = "size", .label = "Size", .kind = "options"},
        {.key = "milk", .label = "Milk", .kind = "options"},
        {.key = "extra", .label = "Extra", .kind = "options"},
    };
    return make_collection(menu_id, "Menu", std::move(fields), menu_rows());
}

void add_hero(NodeBuilder root) {
    const auto hero = add_hero_band(root).column(16).set_align("center").set_padding(64, 40).set_radius(28);
    add_eyebrow(hero, welcome.eyebrow);
    add_hero_title(hero, welcome.title).set_font(52, 800).set_line_height(1.08F).set_text_align("center");
    add_muted_text(hero, "hero text", welcome.text, 18).set_text_align("center").set_max_width("640px");
    // The second button has the same target as "Sign in" in the header, so both must change
    // together.
    hero_buttons(hero, {.label = "Order as a guest", .href = "#menu"},
                 {.label = "Sign in / Register", .href = "#account"});
}

// Adds a single card; `set_repeat` makes it stand for each item of the menu. The choices have no
// markers of their own on it.
void add_menu_card(NodeBuilder grid) {
    const auto card = add_panel(grid, "menu card", 10, 16).set_radius(20).set_repeat(menu_id);
    add_card_picture(card, "menu picture", "200px", 14).set_src("{{image}}");
    add_accent_text(card, "menu category", "{{category}}", 12, 700);

    const auto row = card.add_box("menu row").row(8).set_justify("between");
    add_card_title(row, "menu name", "{{name}}", 19);
    // The first "$" is a plain dollar sign and the rest is the marker, so a latte reads "$4.50".
    row.add_text("menu price", "${{price}}").set_font(17, 700).set_color("$ink");

    add_muted_text(card, "menu words", "{{text}}", 14);
    add_cart_button(card, "add to order", "Add to order").set_padding(11, 14);
}

void add_menu(NodeBuilder root) {
    const auto section = add_section(root, "menu section", no_bg, 56);
    // "between" sets the title at the left edge and the search box at the right.
    const auto top = section.add_box("menu top").row(16).set_justify("between");
    add_band_title(top, "menu title", "Menu").set_font(34, 800);
    // Filters by the same id that the card repeats over, so typing narrows the cards in the grid
    // below.
    add_search_box(top, "menu search", "🔍 Latte, tea, croissant…").set_width("280px").set_filter(menu_id);

    add_menu_card(section.add_box("menu grid").grid(3, 22));
}

// The "$surface" background sets this band apart from the menu above, which has none.
void add_steps(NodeBuilder root) {
    const auto section = add_section(root, "how section", "$surface", 64);
    add_band_title(section, "how title", "How it works").set_font(30, 800).set_text_align("center");

    add_passage_cards(section.add_box("steps").grid(3, 22), "step", steps, {.size = 19});
}

}  // namespace

// The order of the three calls is the order of the bands on the page. `root` is a handle into
// `home`, so all of them must be added before `home` is moved into the site.
Site build_cafe_site() {
    Page home = band_page("Menu");
    const auto root = root_node(home);
    add_hero(root);
    add_menu(root);
    add_steps(root);

    // The shell has no pages yet; the brand doubles as the site's name.
    Site site = site_shell(shell.brand, theme, shell);
    site.currency = "CAD";
    // The table goes into the site itself, not into a page, and the home page refers to it only by
    // `menu_id`.
    site.collections.push_back(menu_collection());
    // The home page has not been through `finish_page`, unlike the one from `story_sections`;
    // `starter_site` repairs the site as a whole.
    append_page(site, "/", std::move(home));
    append_page(site, "/visit", story_sections(visit));
    return site;
}

}  // namespace quenro::gallery
