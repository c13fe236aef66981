/*
 * Builds one page whose root column holds a header, a slot and a footer, in that display order.
 * Both bars are boxes filled through builders, and a single switch decides whether the header's
 * elements get addresses. The footer's links get none in either case.
 */
#include "model/template_layout.h"

#include <string_view>
#include <utility>

#include "model/builder.h"

namespace quenro {
namespace {

struct NavLink {
    std::string_view text;
    std::string_view href;
};

// "About" leaves its address out, so `href` stays an empty view and the link leads nowhere even
// when the header is linked.
constexpr NavLink nav_links[] = {
    {.text = "Home", .href = "/"},
    {.text = "Pricing", .href = "/pricing"},
    {.text = "Blog", .href = "/blog"},
    {.text = "About"},
};

void add_header(NodeBuilder root, LayoutLinks links) {
    // Every address in the header passes through here: `Unlinked` turns "/pricing" into an empty
    // text, so the same building steps serve both variants.
    const auto address = [&](std::string_view href) { return links == LayoutLinks::Linked ? href : ""; };
    const auto header = root.add_box("header").row(24).set_justify("between").set_padding(18, 48).set_bg("#ffffff");

    const auto logo = header.add_link("logo", "").row(10).set_href(address("/"));
    logo.add_icon("logo mark", "◆").set_color("$primary").set_font_size(22);
    logo.add_text("brand", "Acme").set_color("$ink").set_font(19, 700);

    const auto nav = header.add_box("nav").row(28);
    for (const auto& [text, href] : nav_links) {
        nav.add_link("nav link", text).set_color("$muted").set_font(15, 500).set_href(address(href));
    }

    header.add_button("header button", "Sign in", ButtonLook::Primary).set_padding(9, 16).set_href(address("/sign-in"));
}

void add_footer(NodeBuilder root) {
    const auto footer = root.add_box("footer").row(24).set_justify("between").set_padding(28, 48).set_bg("$surface");
    footer.add_text("copyright", "© 2026 Acme Inc. All rights reserved.").set_color("$muted").set_font_size(14);

    const auto links = footer.add_box("footer links").row(20);
    for (const std::string_view text : {"Privacy", "Terms", "Contact"}) {
        links.add_link("footer link", text).set_color("$muted").set_font_size(14);
    }
}

}  // namespace

Page template_layout(LayoutLinks links) {
    Page page = template_page("layout");
    const auto root = root_node(page).column(0).set_padding(0);
    add_header(root, links);
    root.add_child(Kind::Slot, "page content");
    add_footer(root);
    // The page is moved from here, so all nodes must be added before this line.
    return finish_page(std::move(page));
}

}  // namespace quenro
