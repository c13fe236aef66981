#pragma once

// The pieces of a shop whose products come with priced choices: its table, its cards and the page of one product.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "gallery/sections/collections.h"
#include "model/builder.h"
#include "model/collection.h"
#include "model/page.h"

namespace quenro::gallery {

// Where a shop keeps its products.
struct Catalogue {
    std::string_view collection;
    std::string_view link_base;  // the path of the page that shows one product
};

struct ProductCard {
    Catalogue catalogue;
    std::string_view picture_height;
    std::string_view tag;                        // the line above the name; empty: none
    std::optional<std::string_view> cart_label;  // none: the button leads to the product's page instead
};

struct ProductPage {
    std::string_view name;
    Catalogue catalogue;
    std::string_view breadcrumb;
    std::string_view facts;  // under the title
    std::string_view notes;  // under the cart button
    std::string_view related_title;
};

// A table with the fields "name", "price", "was", "image" and "text", and then `extra_fields`.
Collection shop_collection(std::string_view id, std::string_view name, std::span<const Field> extra_fields,
                           std::span<const ItemValues> items);

// Adds the one card that stands for every product.
void product_card(NodeBuilder parent, const ProductCard& content);

// A repaired page that shows the product named in its address, above a grid of all of them.
Page product_page(const ProductPage& content);

}  // namespace quenro::gallery
