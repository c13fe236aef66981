/*
 * Builds a toy store around one collection of toys. values_of turns each Toy into a row of named
 * values, and the cards and the product page show a row through {{key}} placeholders, so a key has
 * to be spelled the same in toy_fields, values_of and the page texts. build_toys_site makes the
 * shell, adds the collection and then the home, product, gift and help pages. toy_item_values
 * offers the same conversion to callers outside, for whichever toys they pass.
 */
#include "gallery/starters/toys.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "base/number.h"
#include "gallery/sections/bands.h"
#include "gallery/sections/buttons.h"
#include "gallery/sections/cards.h"
#include "gallery/sections/content.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/panel_hero.h"
#include "gallery/sections/shell.h"
#include "gallery/sections/standard_pages.h"
#include "gallery/sections/storefront.h"
#include "gallery/sections/texts.h"

namespace quenro::gallery {
namespace {

// The collection's name and the product page's address are kept together because the search box,
// the cards, toy_page and build_toys_site have to agree on them.
constexpr Catalogue catalogue{.collection = "toys", .link_base = "/toy"};

constexpr Theme theme{
    .bg = "#fffdf7",
    .surface = "#fff4e0",
    .ink = "#1f2937",
    .muted = "#6b7280",
    .line = "#f3e3c3",
    .primary = "#e11d48",
    .on_primary = "#ffffff",
    .soft = "#ffe4e6",
    .font = "Nunito",
};

// /gifts and /help must be addresses that build_toys_site adds pages under. #account and #cart are
// fragments, not page addresses.
const ShellContent shell{
    .brand = "Little Qel Toys",
    .mark = "✿",
    .nav =
        {
            {.label = "Toys", .href = "/"},
            {.label = "Gift help", .href = "/gifts"},
            {.label = "Help", .href = "/help"},
            {.label = "Sign in", .href = "#account"},
        },
    .button = "🛒 Cart",
    .button_href = "#cart",
    .footer_text = "© 2026 Little Qel Toys · 48 Larkspur Lane · Free shipping over $60",
    .footer_links = {"Shipping", "Returns", "Safety"},
};

// The .kind of an entry says what sort of field it is, while the key "kind" is the toy's own
// category, such as Puzzles. values_of fills these keys, and the colour field takes its choices
// from Toy::colours.
const Field toy_fields[] = {
    {.key = "age", .label = "Age", .kind = "text"},
    {.key = "kind", .label = "Kind", .kind = "text"},
    {.key = "colour", .label = "Colour", .kind = "options"},
    {.key = "wrap", .label = "Gift wrap", .kind = "options"},
    {.key = "stores", .label = "Other stores", .kind = "stores"},
    {.key = "stock", .label = "In stock", .kind = "stock"},
};

// Prices are bare numbers in text, without a currency sign, because values_of parses them. A toy
// on sale gives its higher old price in .was, as the magnetic tiles do with 89 against 69. Members
// left out are empty. The ones given must keep the order in which Toy declares them, or the table
// doesn't compile.
constexpr Toy toys_on_offer[] = {
    {
        .name = "Rainbow stacker",
        .price = "24",
        .age = "0–2",
        .kind = "Baby",
        .text = "Seven wooden rings in rainbow colours, painted with water-based paint.",
        .picture = {.from = "#fef3c7", .to = "#fcd34d", .shape = "#dc2626"},
    },
    {
        .name = "Soft bunny",
        .price = "29",
        .age = "0–2",
        .kind = "Plush",
        .text = "An organic cotton bunny with long ears: washable, safe from birth.",
        .colours = "Cream, Pink, Grey",
        .picture = {.from = "#fce7f3", .to = "#f9a8d4", .shape = "#be185d"},
    },
    {
        .name = "Wooden train set",
        .price = "59",
        .age = "3–5",
        .kind = "Building",
        .text = "32 pieces of track, a bridge and a three-car train. Works with other sets.",
        .picture = {.from = "#dbeafe", .to = "#93c5fd", .shape = "#1d4ed8"},
    },
    {
        .name = "Animal puzzle",
        .price = "19",
        .age = "3–5",
        .kind = "Puzzles",
        .text = "24 big pieces that make a farm full of animals.",
        .picture = {.from = "#dcfce7", .to = "#86efac", .shape = "#15803d"},
    },
    {
        .name = "Magnetic tiles (60)",
        .price = "69",
        .was = "89",
        .age = "3–5",
        .kind = "Building",
        .text = "Clear coloured tiles that click together into towers, houses and rockets.",
        .stock = "12",
        .picture = {.from = "#ede9fe", .to = "#c4b5fd", .shape = "#6d28d9"},
    },
    {
        .name = "Paint & draw kit",
        .price = "34",
        .age = "6–8",
        .kind = "Arts & crafts",
        .text = "Watercolours, crayons, brushes and a big pad, in a box that closes.",
        .picture = {.from = "#ffedd5", .to = "#fdba74", .shape = "#c2410c"},
    },
    {
        .name = "Kite",
        .price = "27",
        .age = "6–8",
        .kind = "Outdoor",
        .text = "A delta kite that flies in light wind, with 30 m of line.",
        .colours = "Red, Blue, Yellow",
        .picture = {.from = "#e0f2fe", .to = "#7dd3fc", .shape = "#0369a1"},
    },
    {
        .name = "Robot kit",
        .price = "79",
        .was = "99",
        .age = "9+",
        .kind = "Science",
        .text = "Build a small robot and code it from a tablet, no screws lost.",
        .stock = "3",
        .picture = {.from = "#f1f5f9", .to = "#cbd5e1", .shape = "#334155"},
    },
    {
        .name = "Family board game",
        .price = "39",
        .age = "9+",
        .kind = "Games",
        .text = "Quick to learn, 30 minutes a game, for 2 to 6 players.",
        .picture = {.from = "#fee2e2", .to = "#fca5a5", .shape = "#b91c1c"},
    },
};

struct AgeGroup {
    std::string_view age;
    std::string_view words;
    std::string_view bg;
};

// The labels are the same four that the toys above use, with an en dash in the ranges.
constexpr AgeGroup age_groups[] = {
    {.age = "0–2", .words = "Babies & toddlers", .bg = "#fef3c7"},
    {.age = "3–5", .words = "Little builders", .bg = "#dcfce7"},
    {.age = "6–8", .words = "Makers & explorers", .bg = "#e0f2fe"},
    {.age = "9+", .words = "Big kids", .bg = "#ede9fe"},
};

constexpr Passage promises[] = {
    {.title = "Safe", .text = "Every toy meets the safety rules for its age; small parts only from 3 years."},
    {.title = "Made to last", .text = "Wood, cotton and sturdy plastics: toys that get handed down."},
    {.title = "Gift wrapped", .text = "Choose gift wrap on any toy, and write the card message in the order note."},
};

// The facts line is filled in for each toy: the wooden train set reads "Age 3–5 · Building". The
// terms in .notes are also given in the shell's footer and the help answers, so they have to
// change together.
constexpr ProductPage toy_page{
    .name = "Toy",
    .catalogue = catalogue,
    .breadcrumb = "← All toys",
    .facts = "Age {{age}} · {{kind}}",
    .notes = "Ships the next working day · free over $60 · 30-day returns",
    .related_title = "More toys",
};

const FormPage gift_help_page{
    .name = "Gift help",
    .heading =
        {
            .eyebrow = "GIFT HELP",
            .title = "Help me choose a gift",
            .text = "Tell us who it's for and we'll suggest three toys that fit, usually within a day.",
        },
    .form = "contact form",
    .fields = {"Your name", "Email", "Child's age", "What do they love?", "Budget"},
    .button = "Ask for ideas",
    .details =
        {
            {.title = "Shop", .text = "48 Larkspur Lane, every day 10am–6pm"},
            {.title = "Phone", .text = "(604) 555-0142"},
            {.title = "Wrapping", .text = "Free in the shop on Saturdays"},
        },
};

const QuestionsPage help_page{
    .name = "Help",
    .heading = {.eyebrow = "HELP", .title = "Orders, shipping and safety", .text = "What parents ask us most."},
    .questions =
        {
            {.question = "When will it arrive?",
             .answer = "We ship the next working day, and parcels take 2–4 days within the country. "
                       "You can follow your order all the way to your door."},
            {.question = "Can I pick it up?",
             .answer = "Yes. Choose pick-up at checkout and collect it from the shop at 48 Larkspur Lane."},
            {.question = "Do you gift wrap?",
             .answer = "Gladly. Choose gift wrap on the toy, and put your message for the card in the order note."},
            {.question = "Which age is right?",
             .answer = "The age on each toy follows its safety rating. "
                       "For children under 3 we only suggest toys without small parts."},
            {.question = "Can I return a toy?",
             .answer = "Yes, within 30 days, if it's unopened or if anything is wrong with it."},
        },
};

// A dearer price that ends in .99.
std::string other_store_price(double price, double markup) {
    // Rounding to a whole number first is what makes the ending .99. For a price of 24 and a
    // markup of 1.15 the product is 27.6, which rounds to 28 and gives 27.99; with 1.3 it is 31.2,
    // then 31 and 30.99.
    return format_shortest(std::round(price * markup) - 0.01);
}

ItemValues values_of(const Toy& toy) {
    // Only the other stores' prices need a number; the toy's own price goes into the row as the
    // text it is. Text that doesn't parse counts as 0.
    const double price = parse_double(toy.price).value_or(0);
    // Choices are separated by ", ", so the name of a choice can't contain that. Every toy gets
    // the same two wrap choices, the second with its extra cost in the text. The train set at 59
    // gets store prices of 67.99 and 76.99, from 67.85 and 76.7 rounded to 68 and 77.
    return item_values({
        {"name", toy.name},
        {"price", toy.price},
        {"was", toy.was},
        {"image", placeholder_picture("toy", toy.picture)},
        {"text", toy.text},
        {"age", toy.age},
        {"kind", toy.kind},
        {"colour", toy.colours},
        {"wrap", "No wrap, Gift wrap +4.00"},
        {"stores", fmt::format("BigBox Toys {}, ToyWorld Online {}", other_store_price(price, 1.15),
                               other_store_price(price, 1.3))},
        {"stock", toy.stock},
    });
}

void add_hero(NodeBuilder root) {
    const PanelHero hero{
        .heading =
            {
                .eyebrow = "TOYS THAT LAST · CHOSEN BY PARENTS",
                .title = "Play that grows with them.",
                .text = "Wooden, cotton and well-made toys for every age, from first rattle to first robot. "
                        "Gift wrapped if you like, and on its way the next day.",
            },
        .picture = placeholder_picture("toy", {.from = "#ffe4e6", .to = "#fecdd3", .shape = "#e11d48"}),
    };
    hero_buttons(add_panel_hero(root, hero), {.label = "Shop by age", .href = "#toys"},
                 {.label = "Help me choose a gift", .href = "/gifts"});
}

void add_toys(NodeBuilder root) {
    const auto section = add_section(root, "toys section", no_bg, 64);

    const auto top = section.add_box("toys top").row(16).set_justify("between");
    add_band_title(top, "toys title", "All toys").set_font(32, 900);
    // The filter takes the name of the collection that the cards below show, so the search acts on
    // them.
    add_search_box(top, "toy search", "🔍 3–5, puzzle, building…").set_width("280px").set_filter(catalogue.collection);

    const auto ages = section.add_box("ages").grid(4, 16);
    for (const AgeGroup& group : age_groups) {
        const auto tile = ages.add_box("age group").column(2).set_padding(16, 18).set_radius(16).set_bg(group.bg);
        tile.add_text("age", fmt::format("Age {}", group.age)).set_font(20, 900).set_color("#1f2937");
        tile.add_text("age words", group.words).set_color("#4b5563").set_font_size(14);
    }

    // One card is described here, without a loop: the toys come from the collection that the
    // catalogue names, so a new row in the table needs no change to the page. The tag of the kite
    // reads "AGE 6–8 · Outdoor".
    product_card(section.add_box("toy grid").grid(3, 22), {.catalogue = catalogue,
                                                           .picture_height = "220px",
                                                           .tag = "AGE {{age}} · {{kind}}",
                                                           .cart_label = "Add to cart"});
}

void add_promises(NodeBuilder root) {
    const auto grid = add_section(root, "why section", "$surface", 64).add_box("promises").grid(3, 20);
    add_passage_cards(grid, "promise", promises, {.size = 19, .weight = 800});
}

Page home_page() {
    Page page = band_page("Toys");
    add_hero(root_node(page));
    add_toys(root_node(page));
    add_promises(root_node(page));
    return page;
}

}  // namespace

// Rows come out in the order of the toys, one for each, duplicates included; an empty span gives
// an empty list.
std::vector<ItemValues> toy_item_values(std::span<const Toy> toys) {
    std::vector<ItemValues> items;
    for (const Toy& toy : toys) items.push_back(values_of(toy));
    return items;
}

Site build_toys_site() {
    Site site = site_shell(shell.brand, theme, shell);
    // The prices in the table carry no currency, so it is named once for the whole site.
    site.currency = "CAD";
    site.collections.push_back(
        shop_collection(catalogue.collection, "Toys", toy_fields, toy_item_values(toys_on_offer)));

    append_page(site, "/", home_page());
    // The product page sits at the catalogue's link_base, which the cards are given through the
    // same catalogue.
    append_page(site, catalogue.link_base, product_page(toy_page));
    append_page(site, "/gifts", form_section(gift_help_page));
    append_page(site, "/help", questions_section(help_page));
    return site;
}

}  // namespace quenro::gallery
