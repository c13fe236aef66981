#pragma once

// Cards and what goes on them.

#include <cstdint>
#include <span>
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

struct TitleFont {
    float size = 0;
    std::uint16_t weight = 700;
};

// A panel for each passage, made to stand on "$surface". The name "step" gives a "step" with a "step title" and
// "step words".
void add_passage_cards(NodeBuilder grid, std::string_view name, std::span<const Passage> passages, TitleFont font);

// A picture as wide as its card, with rounded corners. The caller sets its source.
NodeBuilder add_card_picture(NodeBuilder card, std::string_view name, std::string_view height, float radius);

// The price, the former price and the saving of the item that the surrounding card repeats over.
void price_line(NodeBuilder parent, float size);

// A rounded input. The caller sets its width and the collection that it filters.
NodeBuilder add_search_box(NodeBuilder parent, std::string_view name, std::string_view placeholder);

// The search box of a list page, which hides the cards of `collection` that don't match what is typed.
void add_list_search(NodeBuilder parent, std::string_view placeholder, std::string_view collection);

}  // namespace quenro::gallery
