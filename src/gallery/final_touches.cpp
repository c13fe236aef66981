/*
 * Goes over the nodes of a built site and fills in effects, form names and input colours.
 * `add_final_touches` takes the layout and then each page; `touch_up` judges the theme once and
 * then treats every node by itself, so their order doesn't matter. Nodes added or renamed
 * afterwards get nothing, so this has to run last.
 */
#include "gallery/final_touches.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "base/text.h"

namespace quenro::gallery {
namespace {

// These slide in even where `is_card` says no, but then without the hover effect.
constexpr std::string_view rising_cards[] = {"dish card", "project card", "product card", "speaker card"};
constexpr std::string_view fading_headings[] = {"features heading", "section heading", "pricing heading"};

struct KnownForm {
    std::string_view node_name;
    std::string_view form;
};

constexpr KnownForm known_forms[] = {
    {.node_name = "contact form", .form = "contact"},
    {.node_name = "booking form", .form = "booking"},
    {.node_name = "register card", .form = "registration"},
    {.node_name = "newsletter form", .form = "newsletter"},
};

constexpr std::string_view ink_on_white = "#111827";

bool is_card(const Node& node) {
    return node.kind == Kind::Box && !node.component.empty() && (!node.style.bg.empty() || !node.style.border.empty());
}

// Understands "#rrggbb", the only form in which starters write their themes.
bool is_light(std::string_view color) {
    std::uint32_t rgb = 0;
    // The size is tested first, since `front` needs a character. A missing ink counts as dark, and
    // inputs are then left alone.
    if (color.size() != 7 || color.front() != '#') return false;
    std::from_chars(color.data() + 1, color.data() + color.size(), rgb, 16);

    // Weighs the channels roughly as the eye does: "#111827" is 17, 24 and 39, which gives 5.1 +
    // 14.1 + 4.4 = 23.6, below 127.5 and so dark.
    const double luma = (0.299 * (rgb >> 16U)) + (0.587 * ((rgb >> 8U) & 0xffU)) + (0.114 * (rgb & 0xffU));
    return luma > 255.0 / 2;
}

void add_effects(Node& node) {
    if (is_card(node)) {
        Hover& hover = node.hover.edit();
        hover.lift = true;
        hover.shadow = "lg";
    }

    // The name goes before the look: a card named like a heading fades in, though it still lifts.
    // Nodes that match neither branch keep the animation they had.
    if (is_one_of(node.name, fading_headings)) {
        node.animate = "fade";
    } else if (is_card(node) || is_one_of(node.name, rising_cards)) {
        node.animate = "up";
    }
}

void name_form(Node& node) {
    const auto* known = std::ranges::find(known_forms, node.name, &KnownForm::node_name);
    // A listed name replaces a form set earlier, whatever the node's kind. Otherwise only a box
    // without a form gets one: "quote form" gives "quote", and a name without that ending gives
    // nothing.
    if (known != std::end(known_forms)) {
        node.form = known->form;
    } else if (node.kind == Kind::Box && node.form.empty()) {
        node.form = strip_suffix(node.name, " form").value_or("");
    }
}

// An input without a colour inherits the theme's ink, which in a dark theme would vanish on its white background.
void darken_typed_text(Node& node) {
    if (node.kind == Kind::Input && node.style.bg == "#ffffff" && node.style.color.empty()) {
        node.style.color = ink_on_white;
    }
}

void touch_up(Page& page, const Tokens& theme) {
    const bool ink_is_light = is_light(text_at(theme.colors, "ink"));
    for (auto& [id, node] : page.nodes) {
        add_effects(node);
        name_form(node);
        if (ink_is_light) darken_typed_text(node);
    }
}

}  // namespace

void add_final_touches(Site& site) {
    touch_up(site.layout, site.tokens);
    for (SitePage& page : site.pages) touch_up(page.page, site.tokens);
}

}  // namespace quenro::gallery
