/*
 * Builds a shop's product table, the card that repeats over it, and the page that shows one
 * product. They are tied together by field keys: the {{name}}, {{image}} and {{text}} markers on
 * the card and the page read the fields that `shop_collection` always puts in. The product page
 * uses `product_card` again for its lower grid, so a change to the card shows there too.
 */
#include "gallery/sections/storefront.h"

#include <string>
#include <utility>
#include <vector>

#include "gallery/sections/bands.h"
#include "gallery/sections/buttons.h"
#include "gallery/sections/cards.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/texts.h"

namespace quenro::gallery {
namespace {

// The title and description are markers and change with the product, while the breadcrumb, facts
// and notes are fixed text that reads the same for each one. The breadcrumb leads to "/" whatever
// its label.
void add_product_details(NodeBuilder product, const ProductPage& content) {
    const auto details = product.add_box("product details").column(16).set_width("fill");
    details.add_link("breadcrumb", content.breadcrumb).set_color("$muted").set_font_size(14).set_href("/");
    add_page_title(details, "product title", "{{name}}").set_font(40, 800);
    add_accent_text(details, "facts", content.facts, 15, 600);
    price_line(details, 28);
    add_muted_text(details, "description", "{{text}}", 17).set_line_height(1.65F);
    add_cart_button(details, "add button", "Add to cart").set_padding(16, 20);
    add_muted_text(details, "notes", content.notes, 14).set_text_align("center");
}

}  // namespace

Collection shop_collection(std::string_view id, std::string_view name, std::span<const Field> extra_fields,
                           std::span<const ItemValues> items) {
    std::vector<Field> fields = {
        {.key = "name", .label = "Name", .kind = "text"},        {.key = "price", .label = "Price", .kind = "price"},
        {.key = "was", .label = "Compared at", .kind = "was"},   {.key = "image", .label = "Picture", .kind = "image"},
        {.key = "text", .label = "Description", .kind = "long"},
    };
    // Extra fields go after the five common ones and are not checked for repeated keys, so theirs
    // should differ from "name", "price", "was", "image" and "text".
    fields.insert(fields.end(), extra_fields.begin(), extra_fields.end());
    return make_collection(id, name, std::move(fields), items);
}

// The address is worked out once, so the name and the "Choose →" button lead to the same page.
void product_card(NodeBuilder parent, const ProductCard& content) {
    const std::string href = item_href(content.catalogue.link_base);

    const auto card = add_panel(parent, "product card", 10, 14);
    card.set_repeat(content.catalogue.collection);
    add_card_picture(card, "product picture", content.picture_height, 12).set_src("{{image}}");
    if (!content.tag.empty()) add_accent_text(card, "product tag", content.tag, 12, 700);

    const auto row = card.add_box("product row").row(8).set_justify("between");
    add_title_link(row, "product name", href, 17);
    price_line(row, 16);

    // A label puts the cart button on the card itself. Without one, the visitor goes to the
    // product's page, where `add_product_details` has the cart button.
    if (content.cart_label) {
        add_cart_button(card, "add button", *content.cart_label).set_font_size(14);
    } else {
        add_outlined_button(card, "choose button", {.label = "Choose →", .href = href})
            .set_width("fill")
            .set_padding(10, 14)
            .set_font_size(14);
    }
}

Page product_page(const ProductPage& content) {
    Page page = band_page(content.name);
    const auto root = root_node(page);

    const auto product = add_section(root, "product section", no_bg, 48).add_box("product");
    // The box repeats over the same collection as the card, and `set_detail` makes it show just
    // the product in the address instead of the whole list.
    product.row(56).set_align("start").set_repeat(content.catalogue.collection).set_detail();
    add_card_picture(product, "product picture", "520px", 20).set_src("{{image}}");
    add_product_details(product, content);

    const auto related = add_section(root, "related section", "$surface", 48);
    add_band_title(related, "related title", content.related_title).set_font(28, 800);
    // Leaves out `tag` and `cart_label`, so these cards have no line above the name and end with
    // "Choose →".
    product_card(related.add_box("product grid").grid(4, 20),
                 {.catalogue = content.catalogue, .picture_height = "180px"});
    return finish_page(std::move(page));
}

}  // namespace quenro::gallery
