#pragma once

// Cards and what goes on them.

#include <string_view>

#include "gallery/sections/content.h"
#include "model/builder.h"

namespace quenro::gallery {

// An empty rounded column on "$surface".
NodeBuilder add_panel(NodeBuilder parent, std::string_view name, float gap, float padding);

// An empty bordered panel on "$surface". As a component with a background it lifts under the pointer.
NodeBuilder add_outlined_card(NodeBuilder parent, std::string_view name, std::string_view component);

struct FeatureSizes {
    float icon = 0;
    float title = 0;
};

// An outlined card that shows a feature. The name "product" gives a "product card" with the component
// "ProductCard" and a "product icon", "product title" and "product text".
NodeBuilder add_feature_card(NodeBuilder parent, std::string_view name, const Feature& feature, FeatureSizes sizes);

// A level 3 heading in bold ink.
NodeBuilder add_card_title(NodeBuilder card, std::string_view name, std::string_view text, float size);

// Secondary text.
NodeBuilder add_muted_text(NodeBuilder parent, std::string_view name, std::string_view text, float size);

// A short text in a pill on "$soft". The caller sets its font and colour.
NodeBuilder add_pill(NodeBuilder parent, std::string_view name, std::string_view text);

// A picture as wide as its card, with rounded corners. The caller sets its source.
NodeBuilder add_card_picture(NodeBuilder card, std::string_view name, std::string_view height, float radius);

// The price, the former price and the saving of the item that the surrounding card repeats over.
void price_line(NodeBuilder parent, float size);

// A full-width primary button that puts the surrounding card's item into the cart.
NodeBuilder add_cart_button(NodeBuilder card, std::string_view name, std::string_view label);

// A rounded input. The caller sets its width and the collection that it filters.
NodeBuilder add_search_box(NodeBuilder parent, std::string_view name, std::string_view placeholder);

}  // namespace quenro::gallery
