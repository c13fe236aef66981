/*
 * Builds the buttons in layers: a few base styles call add_button, and the cart, secondary and
 * hero buttons refine those. Setters that follow a base call adjust its result, so a shared look
 * is changed in the base and a special case at the caller.
 */
#include "gallery/sections/buttons.h"

#include <string_view>

namespace quenro::gallery {

NodeBuilder add_primary_button(NodeBuilder parent, std::string_view name, std::string_view label) {
    return parent.add_button(name, label, ButtonLook::Primary).set_color("$on-primary");
}

NodeBuilder add_outlined_button(NodeBuilder parent, std::string_view name, const Link& link) {
    return parent.add_button(name, link.label, ButtonLook::Secondary).set_bg("transparent").set_href(link.href);
}

// The empty border value takes the place of the secondary look's border.
NodeBuilder add_white_button(NodeBuilder parent, std::string_view name, std::string_view label) {
    return parent.add_button(name, label, ButtonLook::Secondary).set_padding(14, 26).set_border("");
}

NodeBuilder add_cart_button(NodeBuilder parent, std::string_view name, std::string_view label) {
    return add_primary_button(parent, name, label).set_width("fill").set_padding(10, 14).set_cart();
}

void add_secondary_button(NodeBuilder buttons, const Link& link) {
    add_outlined_button(buttons, "secondary button", link).set_padding(14, 24).set_color("$ink");
}

void hero_buttons(NodeBuilder parent, const Link& primary, const Link& secondary) {
    const auto buttons = parent.add_box("buttons").row(12);
    // The same padding as in add_secondary_button, so that the two buttons match; change both
    // together.
    add_primary_button(buttons, "primary button", primary.label).set_padding(14, 24).set_href(primary.href);
    if (!secondary.label.empty()) add_secondary_button(buttons, secondary);
}

}  // namespace quenro::gallery
