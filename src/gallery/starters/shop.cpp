/*
 * Assembles a shop whose goods are data, not nodes: product_rows turns the products array into a
 * collection, and the pages hold a card or a detail block tied to that collection by its id, with
 * placeholders such as {{image}} filled from a row's keys. build_shop_site creates the Site with
 * the collection, the home page and the product page. add_shop_pages then extends it with a second
 * collection and the pages that the relabelled links lead to, so it has to run on the result of
 * the first.
 */
#include "gallery/starters/shop.h"

#include <string_view>
#include <utility>
#include <vector>

#include "gallery/placeholder_picture.h"
#include "gallery/sections/bands.h"
#include "gallery/sections/buttons.h"
#include "gallery/sections/cards.h"
#include "gallery/sections/collections.h"
#include "gallery/sections/forms.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/panel_hero.h"
#include "gallery/sections/shell.h"
#include "gallery/sections/standard_pages.h"
#include "gallery/sections/storefront.h"
#include "gallery/sections/texts.h"
#include "gallery/sections/tints.h"
#include "model/builder.h"

namespace quenro::gallery {
namespace {

constexpr Theme theme{
    .bg = "#ffffff",
    .surface = "#f6f5f3",
    .ink = "#18181b",
    .muted = "#71717a",
    .line = "#e4e4e7",
    .primary = "#0f766e",
    .on_primary = "#ffffff",
    .soft = "#ccfbf1",
    .font = "Inter",
};

// The entries without an href, "New in", "Sale" and "About", get theirs from links when
// add_shop_pages runs. "#account" and "#cart" are fragments, not paths of appended pages.
const ShellContent shell{
    .brand = "Bloom",
    .mark = "❀",
    .nav = {{.label = "Shop", .href = "/"},
            {.label = "New in"},
            {.label = "Sale"},
            {.label = "About"},
            {.label = "Sign in", .href = "#account"}},
    .button = "🛒 Cart",
    .button_href = "#cart",
    .footer_text = "© 2026 Bloom Goods · Free shipping over $50",
    .footer_links = {"Shipping", "Returns", "Contact"},
};

const PanelHero welcome{
    .heading = {.eyebrow = "SPRING COLLECTION",
                .title = "Made to be worn, loved and kept.",
                .text = "Natural fabrics, honest prices, and pieces that last for years."},
    .radius = 24,
    .gap = 20,
    .eyebrow_weight = 700,
    .title_weight = 800,
    .title_line_height = 1.08F,
};

// One id ties together the collection in build_shop_site, the repeated card, the search filter and
// the detail block. Using the constant in each place keeps them from drifting apart through a
// misspelt string.
constexpr std::string_view products_id = "products";

// The keys must match those of the cells in product_rows, which is where the values for these
// options come from.
const Field choice_fields[] = {
    {.key = "colors", .label = "Colour", .kind = "options"},
    {.key = "sizes", .label = "Size", .kind = "options"},
};

// A product as it is written by hand, before product_rows turns it into named cells. A field left
// out of an entry is an empty string_view: the tote has no earlier price in was, and the wallet
// has neither colors nor sizes.
struct Product {
    std::string_view name;
    // A bare number as text, without a currency sign; the currency is set once for the site in
    // build_shop_site.
    std::string_view price;
    std::string_view was;
    std::string_view text;
    // Choices in one string, separated by commas: "White, Sand, Navy" lists three. sizes has the
    // same form.
    std::string_view colors;
    std::string_view sizes;
    PictureColors picture;
};

constexpr Product products[] = {
    {.name = "Linen shirt",
     .price = "68",
     .was = "85",
     .text = "Washed European linen, relaxed fit, mother-of-pearl buttons. Softer with every wash.",
     .colors = "White, Sand, Navy",
     .sizes = "XS, S, M, L, XL",
     .picture = tints::amber},
    {.name = "Canvas tote",
     .price = "34",
     .text = "Heavy organic canvas on a leather base, with an inside pocket for your keys.",
     .colors = "Natural, Black",
     .picture = tints::green},
    {.name = "Wool beanie",
     .price = "29",
     .was = "36",
     .text = "A merino rib knit that keeps its shape and never itches.",
     .colors = "Rose, Grey, Cream",
     .picture = tints::pink},
    {.name = "Leather wallet",
     .price = "52",
     .text = "Vegetable-tanned leather, six card slots, stitched by hand.",
     .picture = tints::violet},
};

const std::vector<ItemRow> posts = {
    {.name = "How to wash linen",
     .meta = "MAY 12 · CARE",
     .colors = tints::amber,
     .text = "Cold water, no softener, and never the dryer: linen gets better with every wash."},
    {.name = "Meet the weavers",
     .meta = "APRIL 28 · MAKERS",
     .colors = tints::green,
     .text = "A day at the family mill where our cloth has been woven for three generations."},
    {.name = "The spring edit",
     .meta = "APRIL 3 · STYLE",
     .colors = tints::pink,
     .text = "Five pieces, ten outfits, and room left in the suitcase."},
};

// The collection field is also the id under which add_shop_pages stores posts, so the page and its
// items meet through this one value.
constexpr ListPage journal{
    .name = "Journal",
    .heading = {.eyebrow = "THE JOURNAL",
                .title = "Stories from Bloom",
                .text = "Care guides, the people who make our things, and what we're wearing."},
    .collection = "posts",
    .picture_height = "220px",
};

// Free shipping from $50 and the 30-day return period are stated here, in help and in the notes on
// the product page, and the footer repeats the $50. The texts share no common value, so a change
// of terms means editing each of them.
const StoryPage about{
    .name = "About",
    .heading = {.eyebrow = "OUR STORY",
                .title = "Fewer, better things",
                .text = "Bloom started in 2019 with one shirt and a simple idea: make it well and it lasts."},
    .parts =
        {
            {.title = "Natural fabrics",
             .text = "Linen, wool and organic cotton, from mills we have visited ourselves."},
            {.title = "Fair prices",
             .text = "We sell straight to you, so the money goes into the cloth and to the people who sew it."},
            {.title = "Made to last",
             .text = "We wash a sample of every style a hundred times before it goes on sale."},
        },
    .facts = {{"100", "washes tested"}, {"$50", "free shipping from"}, {"30", "days to return"}},
    .colors = tints::green,
};

const QuestionsPage help{
    .name = "Help",
    .heading = {.eyebrow = "HELP",
                .title = "Shipping & returns",
                .text = "Everything about getting your order, and sending it back if it isn't right."},
    .questions =
        {
            {.question = "How long does delivery take?",
             .answer = "We pack within a day, and most parcels arrive in three to five working days."},
            {.question = "Is shipping free?",
             .answer = "On orders over $50, yes. Below that, you see the cost in your cart before you pay."},
            {.question = "How do I return something?",
             .answer =
                 "Write to us within 30 days and we'll email a label. Send it back unworn and we refund you in full."},
            {.question = "How do I pay?",
             .answer = "By card, at the checkout. Your card number goes to Stripe and never to us."},
            {.question = "What size am I?",
             .answer = "Our cut is relaxed, so take your usual size. Between two? Choose the smaller."},
            {.question = "Do you restock?",
             .answer = "The bestsellers come back every few weeks. Join the list and you'll hear first."},
        },
};

const FormPage contact{
    .name = "Contact",
    .heading = {.eyebrow = "CONTACT",
                .title = "Talk to us",
                .text = "A question about an order, a size or a fabric? We are real people and we answer."},
    .form = "contact form",
    .fields = {"Your name", "Email", "Order number (if any)", "Your message"},
    .button = "Send",
    .details =
        {
            {.title = "EMAIL", .text = "hello@bloom.example"},
            {.title = "HOURS", .text = "Mon–Fri, 9–5"},
            {.title = "STUDIO", .text = "41 Flaxmill Row, Vancouver"},
        },
};

// The first three rows deal with header labels, the last three give the footer labels a target and
// keep their wording. Shipping and Returns both lead to "/help", since that page answers both.
// Each match has to repeat a label of shell, and each href a path appended in add_shop_pages.
const std::vector<RelabelRow> links = {
    {.match = "New in", .text = "Journal", .href = "/journal"},
    {.match = "Sale", .text = "Help", .href = "/help"},
    {.match = "About", .text = "About", .href = "/about"},
    {.match = "Contact", .text = "Contact", .href = "/contact"},
    {.match = "Shipping", .text = "Shipping", .href = "/help"},
    {.match = "Returns", .text = "Returns", .href = "/help"},
};

// Makes one row per product, in array order. The keys are what the pages bind to: {{name}},
// {{text}} and {{image}} read cells from here, so renaming a key means renaming its placeholder
// too. The first row gets price "68", was "85" and an image made from tints::amber.
std::vector<ItemValues> product_rows() {
    std::vector<ItemValues> rows;
    for (const Product& product : products) {
        rows.push_back(item_values({
            {"name", product.name},
            {"price", product.price},
            {"was", product.was},
            {"image", placeholder_picture("product", product.picture)},
            {"text", product.text},
            {"colors", product.colors},
            {"sizes", product.sizes},
        }));
    }
    return rows;
}

// Adds a single card, not one per product: set_repeat makes it the pattern for the collection's
// rows, so the four products need one call and a fifth needs no change here. The home page and the
// related section of the product page share it.
void add_product_card(NodeBuilder grid) {
    const auto card = grid.add_box("product card").column(10).set_repeat(products_id);
    add_card_picture(card, "product picture", "300px", 14).set_src("{{image}}");

    const auto row = card.add_box("product row").row(8).set_justify("between");
    // The link leads to the page appended as "/product" in build_shop_site; the two paths must
    // stay equal.
    add_title_link(row, "product name", item_href("/product"), 16).set_font_weight(600);
    price_line(row, 16);

    add_outlined_button(card, "add button", {.label = "Add to cart"})
        .set_width("fill")
        .set_padding(10, 14)
        .set_font_size(14)
        .set_cart();
}

void add_hero(NodeBuilder root) {
    const auto hero = add_hero_band(root);
    hero_buttons(add_hero_words(hero, welcome), {.label = "Shop the collection", .href = "/product"});
    add_scene(hero, "hero vase", "shape:vase", "fill", "460px")
        .set_scene({.color = "#f3e7d9", .floating = true, .pitch = 12, .zoom = 0.9F});
}

void add_categories(NodeBuilder parent) {
    // Takes the builder by value and returns it so that the caller can go on chaining: the
    // secondary buttons set their own background and border after the common size and shape.
    const auto as_chip = [](NodeBuilder button) {
        return button.set_padding(8, 16).set_radius(pill_radius).set_font_size(14);
    };

    const auto row = parent.add_box("categories").row(8);
    as_chip(add_primary_button(row, "category", "All"));
    for (const std::string_view category : {"Tops", "Bags", "Accessories"}) {
        as_chip(row.add_button("category", category, ButtonLook::Secondary)).set_bg("$surface").set_border("");
    }
}

void add_bestsellers(NodeBuilder root) {
    const auto section = add_section(root, "products section", no_bg, 64);
    const auto top = section.add_box("products top").row(16).set_justify("between");
    add_band_title(top, "products title", "Bestsellers").set_font(32, 800);
    // The filter names the collection, and so the grid below that repeats over the same id.
    add_search_box(top, "product search", "🔍 Search products").set_width("240px").set_filter(products_id);
    add_categories(top);

    add_product_card(section.add_box("product grid").grid(4, 24));
}

void add_newsletter(NodeBuilder root) {
    const auto band = add_centered_band(root, "newsletter", "$surface", 72, 16);
    add_band_title(band, "newsletter title", "10% off your first order").set_font(30, 800);
    add_muted_text(band, "newsletter text", "Join the list for new arrivals and members-only sales.", 16);

    const auto form = band.add_box("newsletter form").row(10).set_width("440px");
    add_field(form, email_field);
    add_inline_button(form, "subscribe", "Subscribe");
}

// Lays out one page to serve the whole collection: title, description and picture are
// placeholders, so nothing here names a particular product.
Page product_details_page() {
    Page page = band_page("Product");
    const auto section = add_section(root_node(page), "product section", no_bg, 48);
    const auto product = section.add_box("product").row(56).set_align("start").set_repeat(products_id).set_detail();
    add_card_picture(product, "product picture", "560px", 20).set_src("{{image}}");

    const auto details = product.add_box("product details").column(18).set_width("fill");
    add_muted_text(details, "breadcrumb", "Shop", 14);
    add_page_title(details, "product title", "{{name}}").set_font(42, 800);
    price_line(details, 28);
    add_muted_text(details, "description", "{{text}}", 17).set_line_height(1.65F);
    add_cart_button(details, "add button", "Add to cart").set_padding(16, 20);
    add_muted_text(details, "notes", "Free shipping over $50 · 30-day returns", 14).set_text_align("center");

    // Starts again from the page root, because these cards repeat over the collection themselves
    // and belong beside the product box, not inside it, where a repeat is already set.
    const auto related = add_section(root_node(page), "related section", no_bg, 48);
    add_band_title(related, "related title", "You may also like").set_font(28, 800);
    add_product_card(related.add_box("product grid").grid(4, 24));
    return page;
}

}  // namespace

Site build_shop_site() {
    Page home = band_page("Shop");
    const auto root = root_node(home);
    add_hero(root);
    add_bestsellers(root);
    add_newsletter(root);

    Site site = site_shell(shell.brand, theme, shell);
    site.currency = "USD";
    // The pages carry only the id, so without this line their cards and detail block would have no
    // rows to draw from.
    site.collections.push_back(shop_collection(products_id, "Products", choice_fields, product_rows()));
    append_page(site, "/", std::move(home));
    append_page(site, "/product", product_details_page());
    return site;
}

void add_shop_pages(Site& site) {
    site.collections.push_back(item_collection(journal.collection, "Journal", posts, "photo"));
    append_page(site, "/journal", list_section(journal));
    append_page(site, "/about", story_sections(about));
    append_page(site, "/help", questions_section(help));
    append_page(site, "/contact", form_section(contact));
    relabel_links(site, links);
}

}  // namespace quenro::gallery
