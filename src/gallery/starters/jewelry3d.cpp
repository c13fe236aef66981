/*
 * Builds a jewellery shop whose pieces can be seen in a 3D boutique and bought from a product
 * grid. One list of exhibits feeds both: the scene shows all of them, and piece_collection turns
 * those of kind "object" into products. Grids and search boxes don't receive the products directly
 * but refer to the collection by pieces_id. build_jewelry3d_site makes the home page, the shell
 * and the collection; add_jewelry3d_pages then adds four pages, one of which reads that same
 * collection, so it has to run on a site built here.
 */
#include "gallery/starters/jewelry3d.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "gallery/sections/bands.h"
#include "gallery/sections/buttons.h"
#include "gallery/sections/cards.h"
#include "gallery/sections/collections.h"
#include "gallery/sections/forms.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/shell.h"
#include "gallery/sections/standard_pages.h"
#include "gallery/sections/texts.h"
#include "gallery/sections/walkthrough.h"
#include "gallery/starters/jewelry_pieces.h"
#include "model/builder.h"

namespace quenro::gallery {
namespace {

constexpr Theme theme{
    .bg = "#0f1118",
    .surface = "#181b26",
    .ink = "#f4efe6",
    .muted = "#a9a293",
    .line = "#2a2e3c",
    .primary = "#d8b46a",
    .on_primary = "#15130f",
    .soft = "#2a2518",
    .font = "Manrope",
    .heading_font = "Playfair Display",
};

// The button has its own href, "#cart", and therefore needs no row in links. The nav labels and
// two of the footer links do have rows there and must be spelt the same in both places.
const ShellContent shell{
    .brand = "Aurelle",
    .mark = "◇",
    .nav = {{.label = "Collections"}, {.label = "Bridal"}, {.label = "Atelier"}},
    .button = "👜 Bag",
    .button_href = "#cart",
    .footer_text = "© 2026 Aurelle Fine Jewellery · 3100 Alberni Street · Open Tue–Sat 10–6",
    .footer_links = {"Instagram", "Ring sizes", "Care & cleaning"},
};

// Joins three things: the collection made by piece_collection, the card repeated in add_piece_grid
// and the filter set in add_piece_search. A separate literal in one of them could part it from the
// others unnoticed.
constexpr std::string_view pieces_id = "pieces";

constexpr std::string_view tips[] = {
    "🎙 Search by voice: tap 🔍 and say “ruby ring”",
    "💍 Click a case to turn the piece",
    "▶ Take the guided tour",
};

constexpr Passage promises[] = {
    {.title = "Made to order", .text = "Each ring is made for one person, in our own workshop."},
    {.title = "Certified stones", .text = "Every diamond over 0.3 ct comes with its GIA report."},
    {.title = "Lifetime care", .text = "Free cleaning, checking and resizing, for as long as you wear it."},
};

constexpr Invitation invitation{
    .name = "appointment",
    .words = {.title = "A private appointment",
              .text = "Try on any piece you saw in the boutique, with a glass of champagne and no hurry. In the shop, "
                      "or by video call."},
};

constexpr Heading collection_heading{
    .eyebrow = "THE COLLECTION",
    .title = "Every piece, to take home",
    .text = "Rings, earrings, pendants and bracelets - add to your bag, or book a time to try them on.",
};

const StoryPage atelier{
    .name = "Atelier",
    .heading = {.eyebrow = "THE ATELIER",
                .title = "Made by hand, on Alberni Street",
                .text = "Four goldsmiths, one bench each, and every piece made for one person."},
    .parts =
        {
            {.title = "Designed with you",
             .text = "We begin with a conversation and a pencil, and you try a wax model before any gold is cast."},
            {.title = "Set under the glass",
             .text = "Each stone is seated by hand under a microscope, one claw at a time."},
            {.title = "Yours for life",
             .text = "Bring it back whenever you like, and the goldsmith who made it will clean and check it."},
        },
    .facts = {{"4", "goldsmiths"}, {"1,200+", "rings made"}, {"GIA", "certified stones"}},
    .colors = {"#1c1a14", "#3d3524", "#e9cd8a"},
};

const FormPage appointment{
    .name = "Appointment",
    .heading = {.eyebrow = "VISIT",
                .title = "Book a private appointment",
                .text = "Try on any piece with a glass of champagne and no hurry - in the shop or by video call."},
    .form = "booking form",
    .fields = {"Your name", "Email", "Phone", "Which day suits you?", "Which pieces? (optional)"},
    .button = "Book my appointment",
    .details =
        {
            {.title = "WHERE", .text = "3100 Alberni Street, Vancouver"},
            {.title = "OPEN", .text = "Tue–Sat, 10–6"},
            {.title = "BY VIDEO", .text = "We show you any piece live, from anywhere"},
        },
};

const QuestionsPage care{
    .name = "Care",
    .heading = {.eyebrow = "CARE & QUESTIONS",
                .title = "Looking after your jewellery",
                .text = "And the questions people ask us most."},
    .questions =
        {
            {.question = "How do I find my ring size?",
             .answer = "Come in and we'll measure you, or ask for our free sizer by post. If it's a surprise, guess: "
                       "we resize for free."},
            {.question = "How long does a made-to-order ring take?",
             .answer = "Four to six weeks from the day you choose the stone. If you have a date in mind, tell us."},
            {.question = "How do I clean diamonds at home?",
             .answer =
                 "Warm water, a drop of dish soap and a soft toothbrush. Pearls and emeralds want only a damp cloth."},
            {.question = "Are your diamonds conflict-free?",
             .answer = "Every one. Each comes with a record of where it was mined and where it was cut."},
            {.question = "Can I pay in instalments?",
             .answer = "Yes: a third when you order, and the rest over six months without interest."},
            {.question = "Do you ship?",
             .answer = "Across Canada for free, insured and in plain packaging. For other countries, ask us first."},
        },
};

// Covers header and footer alike. With these rows the nav reads Collection, Atelier, Appointment,
// while the two footer links keep their text and only gain an address; both of them open /care.
// Each href has to equal a path appended in add_jewelry3d_pages.
const std::vector<RelabelRow> links = {
    {.match = "Collections", .text = "Collection", .href = "/collection"},
    {.match = "Bridal", .text = "Atelier", .href = "/atelier"},
    {.match = "Atelier", .text = "Appointment", .href = "/appointment"},
    {.match = "Care & cleaning", .text = "Care & cleaning", .href = "/care"},
    {.match = "Ring sizes", .text = "Ring sizes", .href = "/care"},
};

// The measurements in which the two product grids differ, so that one function can draw both. The
// height is CSS text with its unit, while the other sizes are bare numbers. A field left out
// becomes 0 or empty, so a new look should set them all.
struct PieceGrid {
    std::uint32_t columns = 0;
    float gap = 0;
    float card_padding = 0;
    std::string_view picture_height;
    float name_size = 0;
    float words_size = 0;
    float price_size = 0;
    float button_pad_y = 0;
};

// Four narrow columns with small type, as the grid is just one band among several on the home
// page.
constexpr PieceGrid home_grid{.columns = 4,
                              .gap = 22,
                              .card_padding = 14,
                              .picture_height = "200px",
                              .name_size = 18,
                              .words_size = 13,
                              .price_size = 16,
                              .button_pad_y = 10};
// Three columns with taller pictures (260px against 200px) and larger type, for the page that
// shows nothing but the pieces.
constexpr PieceGrid collection_grid{.columns = 3,
                                    .gap = 24,
                                    .card_padding = 16,
                                    .picture_height = "260px",
                                    .name_size = 20,
                                    .words_size = 14,
                                    .price_size = 17,
                                    .button_pad_y = 11};

// Derives the products from the exhibits, so a piece is described once and its card can't disagree
// with the boutique.
Collection piece_collection(const std::vector<Exhibit>& exhibits) {
    std::vector<ProductRow> pieces;
    for (const Exhibit& exhibit : exhibits) {
        // Only single objects are for sale. An exhibit of another kind, such as "model", is still
        // shown in the room but gets no product row. If no exhibit qualifies, the collection is
        // created empty.
        if (exhibit.kind == "object") pieces.push_back(piece_from_exhibit(exhibit));
    }
    return product_collection(pieces_id, "Pieces", pieces);
}

// The filter names the collection and not a particular grid, so the box needs no link to the cards
// it narrows down.
void add_piece_search(NodeBuilder parent, std::string_view width) {
    add_search_box(parent, "piece search", "🔍 Ruby, sapphire, earrings…")
        .set_width(width)
        .set_bg("$surface")
        .set_color("$ink")
        .set_filter(pieces_id);
}

// Describes a single card; set_repeat ties it to the collection, whose rows supply the cards.
// Adding a piece therefore takes no change here.
void add_piece_grid(NodeBuilder parent, const PieceGrid& look) {
    const auto grid = parent.add_box("piece grid").grid(look.columns, look.gap);
    const auto card = add_panel(grid, "piece card", 10, look.card_padding).set_repeat(pieces_id);
    // Names in double braces are placeholders for the fields of a row. They must not be passed
    // through fmt::format, which reads "{{" as an escaped brace and would leave "{image}".
    add_card_picture(card, "piece picture", look.picture_height, 12).set_src("{{image}}");
    add_card_title(card, "piece name", "{{name}}", look.name_size);
    add_muted_text(card, "piece words", "{{text}}", look.words_size);
    // The currency is written out here and also set as site.currency in build_jewelry3d_site; a
    // change of currency needs both.
    add_accent_text(card, "piece price", "CAD {{price}}", look.price_size, 700);
    // Sits inside the repeated card, so each piece has its own button.
    add_cart_button(card, "add to bag", "Add to bag").set_padding(look.button_pad_y, 14);
}

void add_boutique(NodeBuilder root, const std::vector<Exhibit>& exhibits) {
    const auto intro =
        add_intro(root, {.eyebrow = "THE BOUTIQUE · VISIT FROM ANYWHERE", .title = "Step inside Aurelle"});
    const auto pills = intro.add_box("tips").row(8);
    // The counter lives in the loop header and is raised after use, which gives the names "tip 1",
    // "tip 2" and "tip 3". The names follow position, so reordering the tips renumbers them.
    for (int number = 1; const std::string_view tip : tips) {
        add_pill(pills, fmt::format("tip {}", number++), tip).set_font(13, 600).set_color("$ink").set_padding(8, 14);
    }

    // Receives the full list, before the filtering that piece_collection does.
    add_scene(root, "boutique", "room:jewelry", "fill", "80vh")
        .set_scene({.walk = true, .exhibits = exhibits, .wall = "#e8dccb", .floor = "#f2efe9"});
}

void add_shop(NodeBuilder root) {
    const auto section = add_section(root, "shop section", no_bg, 72);
    // "between" pushes the two children apart: the heading goes to one end and the search box to
    // the other. The heading's two lines are wrapped in a column so that they count as one child.
    const auto top = section.add_box("shop top").row(16).set_justify("between");
    const auto heading = top.add_box("shop heading").column(4);
    add_accent_text(heading, "shop eyebrow", "SHOP THE COLLECTION", 13, 700);
    add_band_title(heading, "shop title", "Take a piece home").set_font(34, 700);
    add_piece_search(top, "300px");

    add_piece_grid(section, home_grid);
}

void add_promises(NodeBuilder root) {
    // Aligned at the start, so the marks stay on one line although the texts beneath them differ
    // in length.
    const auto row =
        add_section(root, "promise section", "$surface", 72).add_box("promises").row(40).set_align("start");
    for (int number = 1; const Passage& promise : promises) {
        // "fill" lets the boxes share the row's width instead of shrinking to their text.
        const auto box = row.add_box(fmt::format("promise {}", number++)).column(8).set_width("fill");
        box.add_text("promise mark", "◇").set_font_size(22).set_color("$primary");
        add_card_title(box, "promise title", promise.title, 21);
        add_muted_text(box, "promise words", promise.text, 16);
    }
}

void add_appointment(NodeBuilder root) {
    const auto row = add_invitation(add_section(root, "appointment section", no_bg, 80), invitation);

    const auto form = add_form_card(row, "contact form", "$surface");
    add_fields(form, {name_field, email_field, {.name = "piece", .placeholder = "Which piece? (optional)"}});
    add_send_button(form, "book", "Book an appointment");
}

// Reuses the search box and the grid of the home page with other sizes. It adds no collection of
// its own and depends on the one that build_jewelry3d_site has put into the site.
Page collection_page() {
    Page page = inner_page("Collection", collection_heading);
    const auto section = add_section(root_node(page), "list section", no_bg, 64);
    add_piece_search(section, "320px");
    add_piece_grid(section, collection_grid);
    return page;
}

}  // namespace

Site build_jewelry3d_site() {
    // Fetched once and kept in a local, because the boutique scene and the collection both read it
    // at different points below.
    const std::vector<Exhibit> exhibits = jewelry_exhibits();

    Page home = band_page("Boutique");
    const auto root = root_node(home);
    add_boutique(root, exhibits);
    add_shop(root);
    add_promises(root);
    add_appointment(root);

    // The site is given a longer name than the brand "Aurelle" shown in the shell.
    Site site = site_shell("Aurelle Fine Jewellery", theme, shell);
    site.currency = "CAD";
    // Belongs here and not with the extra pages, because the shop band on the home page already
    // repeats over it.
    site.collections.push_back(piece_collection(exhibits));
    // Moving home ends the use of root, so further bands have to be added above, next to the other
    // add_ calls.
    append_page(site, "/", std::move(home));
    return site;
}

// Not meant to run twice on one site, as each call appends the same four paths again.
void add_jewelry3d_pages(Site& site) {
    append_page(site, "/collection", collection_page());
    append_page(site, "/atelier", story_sections(atelier));
    append_page(site, "/appointment", form_section(appointment));
    append_page(site, "/care", questions_section(care));
    relabel_links(site, links);
}

}  // namespace quenro::gallery
