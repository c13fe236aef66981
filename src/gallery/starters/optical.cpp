/*
 * Builds an eyeglasses shop as a Site from constant tables of text, colours and frames. Each Frame
 * becomes one row of the collection "frames", with store prices worked out from its own price and
 * with lens, coating and size choices picked by its shape. The home page, the product page and the
 * collection are tied together by the constant catalogue, while the exam and help pages are made
 * from their content alone. The site's shell comes first, then its currency, its collection and
 * its four pages.
 */
#include "gallery/starters/optical.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "base/number.h"
#include "base/text.h"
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

// The one place that names the collection and its product path. The search box, the product cards,
// the frame page and build_optical_site read it from here, so a new path such as "/glasses" needs
// a change only on this line.
constexpr Catalogue catalogue{.collection = "frames", .link_base = "/frame"};

constexpr Theme theme{
    .bg = "#ffffff",
    .surface = "#f4f7f9",
    .ink = "#0f172a",
    .muted = "#64748b",
    .line = "#e2e8f0",
    .primary = "#0e7490",
    .on_primary = "#ffffff",
    .soft = "#e0f2f7",
    .font = "Manrope",
};

// "/", "/exam" and "/help" must match the paths that build_optical_site gives to append_page, or
// these links lead to no page. "#account" and "#cart" have no page appended for them here.
const ShellContent shell{
    .brand = "Clearview Optical",
    .mark = "◎",
    .nav =
        {
            {.label = "Frames", .href = "/"},
            {.label = "Eye exam", .href = "/exam"},
            {.label = "Help", .href = "/help"},
            {.label = "Sign in", .href = "#account"},
        },
    .button = "🛒 Cart",
    .button_href = "#cart",
    .footer_text = "© 2026 Clearview Optical · 210 Wrenfield Street · Free adjustments for life",
    .footer_links = {"Prescriptions", "Returns", "Contact"},
};

// Each key must be spelled as in the pairs that values_of passes to item_values, since the key is
// what joins a field to its value. An "options" field holds a list separated by ", ", and "stores"
// holds names that are each followed by a price.
const Field frame_fields[] = {
    {.key = "shape", .label = "Shape", .kind = "text"},    {.key = "colour", .label = "Colour", .kind = "options"},
    {.key = "lens", .label = "Lenses", .kind = "options"}, {.key = "coating", .label = "Coating", .kind = "options"},
    {.key = "size", .label = "Size", .kind = "options"},   {.key = "stores", .label = "Other stores", .kind = "stores"},
};

// The order here is the order of the rows in the collection. Prices are bare numbers without a
// currency sign, because values_of parses them, and a shape must be spelled as values_of tests it
// to get the right picture and choices.
constexpr Frame frames_on_offer[] = {
    {
        .name = "Aria",
        .price = "149",
        .shape = "Round",
        .text = "Light acetate rounds with a keyhole bridge: a classic that suits most faces.",
        .colours = "Tortoise, Black, Honey",
        .picture = {.from = "#fdf2e9", .to = "#f3d9c2", .shape = "#8b4513"},
    },
    {
        .name = "Milo",
        .price = "139",
        .shape = "Square",
        .text = "Bold square frames in thick acetate, with five-barrel hinges.",
        .colours = "Black, Crystal grey, Navy",
        .picture = {.from = "#eef2f7", .to = "#d5dde8", .shape = "#1f2937"},
    },
    {
        .name = "Juno",
        .price = "159",
        .shape = "Cat-eye",
        .text = "A softly lifted cat-eye with a slim front and pointed corners.",
        .colours = "Rose, Tortoise, Black",
        .picture = {.from = "#fdf0f3", .to = "#f8d3dc", .shape = "#9d174d"},
    },
    {
        .name = "Otis",
        .price = "169",
        .shape = "Aviator",
        .text = "Thin titanium aviator with adjustable nose pads. Light as anything.",
        .colours = "Gold, Silver, Gunmetal",
        .picture = {.from = "#fcf7e8", .to = "#f0e0b2", .shape = "#a16207"},
    },
    {
        .name = "Nova",
        .price = "155",
        .shape = "Browline",
        .text = "An acetate brow on a metal rim: the 1950s look, made for today.",
        .colours = "Black/Gold, Tortoise/Silver",
        .picture = {.from = "#f1f5f9", .to = "#d7dee8", .shape = "#334155"},
    },
    {
        .name = "Remy",
        .price = "129",
        .shape = "Rectangle",
        .text = "A narrow rectangle for a sharp, quiet look. Light on the nose.",
        .colours = "Matte black, Slate, Olive",
        .picture = {.from = "#eff6ee", .to = "#d3e3cf", .shape = "#3f6212"},
    },
    {
        .name = "Ivy",
        .price = "145",
        .shape = "Round",
        .text = "Thin metal rounds with acetate temple tips. Light and timeless.",
        .colours = "Gold, Rose gold, Silver",
        .picture = {.from = "#fdf4e7", .to = "#f4dcb6", .shape = "#b45309"},
    },
    {
        .name = "Pip (kids)",
        .price = "89",
        .shape = "Kids",
        .text = "Flexible, almost unbreakable frames for ages 4 to 10, with a strap.",
        .colours = "Blue, Red, Green",
        .picture = {.from = "#e8f4fd", .to = "#c3e1f7", .shape = "#1d4ed8"},
    },
};

// The choices that depend on who wears the frame. Colours are not among them, since each Frame
// lists its own.
struct FrameChoices {
    std::string_view lenses;
    std::string_view coatings;
    std::string_view sizes;
};

// In each list the choices are separated by ", ", and one that costs extra ends in a plus sign and
// its amount, as in "Progressive +180.00". A comma inside a choice would therefore read as the
// start of another.
constexpr FrameChoices adult_choices{
    .lenses = "Single vision, Progressive +180.00, Reading, No prescription",
    .coatings = "Standard, Blue-light filter +40.00, Light-adaptive +90.00, Sun tint +50.00",
    .sizes = "Narrow, Medium, Wide",
};

constexpr FrameChoices child_choices{
    .lenses = "Single vision, No prescription",
    .coatings = "Standard, Scratch guard +20.00",
    .sizes = "Small, Medium",
};

constexpr Passage ordering_steps[] = {
    {.title = "1 · Frame", .text = "Pick a frame, its colour and size. Not sure of your size? Medium fits most."},
    {.title = "2 · Lenses", .text = "Single vision, progressive or reading, and a coating if you like."},
    {.title = "3 · Prescription", .text = "Write it in the order note, email us a photo, or book an exam with us."},
    {.title = "4 · Delivered", .text = "Made in our lab in about a week; follow your order as it goes."},
};

// The double braces in the facts hold a field's key, so one page definition serves every frame:
// for Aria the line reads "Round frame · lenses included".
constexpr ProductPage frame_page{
    .name = "Frame",
    .catalogue = catalogue,
    .breadcrumb = "← All frames",
    .facts = "{{shape}} frame · lenses included",
    .notes =
        "Your prescription: write it in the order note, or email it after ordering · 30-day returns · "
        "free adjustments",
    .related_title = "Other frames",
};

// The address is also in the footer text of the shell, so a move has to be written in both.
const FormPage exam_page{
    .name = "Eye exam",
    .heading =
        {
            .eyebrow = "EYE EXAMS",
            .title = "Book an eye exam",
            .text = "A full exam with our optometrist, 30 minutes. "
                    "Your new prescription goes straight to your glasses order.",
        },
    .form = "booking form",
    .fields = {"Your name", "Email or phone", "Preferred day and time", "Anything we should know?"},
    .button = "Book the exam",
    .details =
        {
            {.title = "Where", .text = "210 Wrenfield Street, second floor"},
            {.title = "Hours", .text = "Mon–Sat 9am–6pm"},
            {.title = "Cost", .text = "$95, or billed to your insurance"},
        },
};

// Some answers repeat promises made elsewhere: the week of making is also in ordering_steps and
// the hero, and the 30 days for returns are also in the notes of frame_page. Change them together.
const QuestionsPage help_page{
    .name = "Help",
    .heading = {.eyebrow = "HELP", .title = "Glasses, lenses and orders", .text = "What people ask us most."},
    .questions =
        {
            {.question = "How do I give my prescription?",
             .answer = "Write the values for each eye and your pupil distance in the order note, "
                       "or email us a photo of the prescription after you order."},
            {.question = "Which lenses do I need?",
             .answer = "Single vision corrects one distance, near or far. Progressive lenses do both in one lens. "
                       "Reading lenses are for close-up only."},
            {.question = "What does the blue-light filter do?",
             .answer = "It cuts some of the light from screens, and the glare that comes with it."},
            {.question = "What size am I?",
             .answer = "Medium fits most adults. To be sure, find the lens width printed inside your old glasses: "
                       "under 49 is narrow, over 53 is wide."},
            {.question = "How long does it take?",
             .answer = "About a week. You can follow your order from our lab to your door."},
            {.question = "Can I return them?",
             .answer = "Yes. Send them back within 30 days for a refund or for new lenses, whichever you prefer."},
        },
};

// A dearer price that ends in 9.
std::string other_store_price(double price, double markup) {
    // Rounds the marked-up price to the nearest ten and takes one off. For 149 at 1.6, 238.4
    // becomes 240 and then 239; at 1.25, 186.25 becomes 190 and then 189. The result lies from 6
    // below to 4 above the marked-up price, so at a markup of 1.25 it is sure to be dearer only
    // for prices above 24.
    return format_shortest((std::round(price * markup / 10) * 10) - 1);
}

ItemValues values_of(const Frame& frame) {
    // The number serves only to work out the other stores' prices; the row keeps the price as
    // written. Text that yields no number counts as 0, which makes both store prices -1.
    const double price = parse_double(frame.price).value_or(0);
    // Kept in a variable because it is used twice: as "was" and as the mall's price in "stores".
    // The two must agree on the page.
    const std::string mall_price = other_store_price(price, 1.6);
    // Only these three shapes get the square picture. Any other, including a new or misspelled
    // one, falls back to the round one.
    const bool angular = is_one_of(frame.shape, {"Square", "Browline", "Rectangle"});
    // The test is for the exact text "Kids", so "kids" would get the adult choices. Both sides are
    // constants that outlive the call, so the reference stays valid and copies nothing.
    const FrameChoices& choices = frame.shape == "Kids" ? child_choices : adult_choices;
    return item_values({
        {"name", frame.name},
        {"price", frame.price},
        {"was", mall_price},
        {"image", placeholder_picture(angular ? "glasses-sq" : "glasses", frame.picture)},
        {"text", frame.text},
        {"shape", frame.shape},
        {"colour", frame.colours},
        {"lens", choices.lenses},
        {"coating", choices.coatings},
        {"size", choices.sizes},
        {"stores", fmt::format("CityVision Mall {}, Online Optics {}", mall_price, other_store_price(price, 1.25))},
    });
}

void add_hero(NodeBuilder root) {
    // The picture's first and last colours repeat the soft and primary colours of the theme as
    // literals, so a change of theme has to be made here as well.
    const PanelHero hero{
        .heading =
            {
                .eyebrow = "PRESCRIPTION GLASSES FROM $129",
                .title = "See clearly. Look like you.",
                .text = "Choose a frame and its colour, then your lenses: single vision, progressive or reading, "
                        "with a blue-light filter or a tint. We make them in our own lab in about a week.",
            },
        .picture = placeholder_picture("glasses", {.from = "#e0f2f7", .to = "#a5d8e6", .shape = "#0e7490"}),
        .radius = 24,
        .eyebrow_weight = 700,
        .title_size = 52,
        .title_weight = 800,
        .title_line_height = 1.08F,
    };
    // add_panel_hero returns the place where the buttons belong, so the panel has to be built
    // before they can be added.
    hero_buttons(add_panel_hero(root, hero), {.label = "Browse frames", .href = "#frames"},
                 {.label = "Book an eye exam", .href = "/exam"});
}

void add_frames(NodeBuilder root) {
    const auto section = add_section(root, "frames section", no_bg, 64);

    const auto top = section.add_box("frames top").row(16).set_justify("between");
    add_band_title(top, "frames title", "Frames").set_font(32, 800);
    // The filter takes the name of the collection that the cards below show, which is what ties
    // the box to them.
    add_search_box(top, "frame search", "🔍 Round, gold, kids…").set_width("260px").set_filter(catalogue.collection);

    // One card is added here, not one for each frame: it is a pattern bound to the catalogue, and
    // its tag is filled in from each row's shape. With four columns the eight frames make two full
    // rows, and a ninth would start a third.
    product_card(section.add_box("frame grid").grid(4, 22),
                 {.catalogue = catalogue, .picture_height = "190px", .tag = "{{shape}}"});
}

void add_ordering_steps(NodeBuilder root) {
    const auto section = add_section(root, "how section", "$surface", 64);
    add_band_title(section, "how title", "How ordering works").set_font(30, 800).set_text_align("center");

    // Four columns for four steps, so that they stand in one row; a fifth step would need another
    // column count.
    add_passage_cards(section.add_box("steps").grid(4, 20), "step", ordering_steps, {.size = 18});
}

Page home_page() {
    // Bands appear in the order in which they are added to the root, so moving a call moves its
    // band on the page.
    Page page = band_page("Frames");
    add_hero(root_node(page));
    add_frames(root_node(page));
    add_ordering_steps(root_node(page));
    return page;
}

}  // namespace

std::vector<ItemValues> frame_item_values(std::span<const Frame> frames) {
    // Gives one row for each frame, in the order given, and an empty list for an empty span. It
    // reads nothing but the constants of this file besides its argument, so it also serves frames
    // other than those on offer.
    std::vector<ItemValues> items;
    for (const Frame& frame : frames) items.push_back(values_of(frame));
    return items;
}

Site build_optical_site() {
    Site site = site_shell(shell.brand, theme, shell);
    site.currency = "CAD";
    // The fields and the rows go in together here, under the name that the pages below refer to.
    site.collections.push_back(
        shop_collection(catalogue.collection, "Frames", frame_fields, frame_item_values(frames_on_offer)));

    append_page(site, "/", home_page());
    append_page(site, catalogue.link_base, product_page(frame_page));
    append_page(site, "/exam", form_section(exam_page));
    append_page(site, "/help", questions_section(help_page));
    return site;
}

}  // namespace quenro::gallery
