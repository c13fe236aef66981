/*
 * Builds the frame that a site's pages share: a header, a slot for the page content and a footer,
 * coloured by the theme's tokens. `site_shell` puts the layout together, and `linked_shell` goes
 * on to give the footer links their targets through `relabel_links`. That second step finds links
 * by node name and visible text, so names and labels have to match what the header and footer were
 * built with.
 */
#include "gallery/sections/shell.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gallery/sections/bands.h"
#include "gallery/sections/buttons.h"
#include "gallery/sections/texts.h"
#include "model/builder.h"

namespace quenro::gallery {
namespace {

void add_header(NodeBuilder root, const ShellContent& shell) {
    const auto header = root.add_box("header").row(24).set_justify("between").set_padding(20, 48);

    // The link's own text is empty because its children, the mark and the brand, are what it
    // shows.
    const auto logo = header.add_link("logo", "").row(10).set_href("/");
    logo.add_icon("logo mark", shell.mark).set_font_size(22).set_color("$primary");
    logo.add_text("brand", shell.brand).set_font(19, 800).set_color("$ink");

    const auto nav = header.add_box("nav").row(30);
    for (const Link& link : shell.nav) {
        nav.add_link(nav_link_name, link.label).set_font(15, 500).set_color("$muted").set_href(link.href);
    }

    add_primary_button(header, header_button_name, shell.button).set_padding(10, 18).set_href(shell.button_href);
}

void add_footer(NodeBuilder root, const ShellContent& shell) {
    const auto footer = root.add_box("footer").row(24).set_justify("between").set_padding(32, 48).set_bg("$surface");
    add_muted_text(footer, "copyright", shell.footer_text, 14);

    const auto links = footer.add_box(footer_links_name).row(22);
    for (const std::string_view label : shell.footer_links) {
        // Added without an href, as the shell has just labels here; `relabel_links` fills it in.
        links.add_link(footer_link_name, label).set_font_size(14).set_color("$muted");
    }
}

// The logo is left out, so its link to "/" survives any relabelling.
bool is_shell_link(const Node& node) {
    return node.name == nav_link_name || node.name == footer_link_name || node.name == header_button_name;
}

}  // namespace

Tokens make_tokens(const Theme& theme) {
    // The keys are the names that styles use after a "$": "on-primary" is written "$on-primary".
    // Renaming one breaks the styles that refer to it.
    Tokens tokens{.font = std::string(theme.font), .heading_font = std::string(theme.heading_font)};
    tokens.colors["bg"] = theme.bg;
    tokens.colors["surface"] = theme.surface;
    tokens.colors["ink"] = theme.ink;
    tokens.colors["muted"] = theme.muted;
    tokens.colors["line"] = theme.line;
    tokens.colors["primary"] = theme.primary;
    tokens.colors["on-primary"] = theme.on_primary;
    tokens.colors["soft"] = theme.soft;
    return tokens;
}

Site site_shell(std::string_view name, const Theme& theme, const ShellContent& shell) {
    Page layout = band_page("layout");
    const auto root = root_node(layout).column(0).set_bg("$bg").set_color("$ink");
    add_header(root, shell);
    // Placed between header and footer because the root column shows its children in the order of
    // adding.
    root.add_child(Kind::Slot, "page content");
    add_footer(root, shell);

    return new_site(name, default_page_width, make_tokens(theme), finish_page(std::move(layout)));
}

void relabel_links(Site& site, const std::vector<RelabelRow>& rows) {
    for (auto& [id, node] : site.layout.nodes) {
        if (!is_shell_link(node)) continue;

        // The first row whose `match` equals the node's text wins. Each node is handled once, so
        // rows don't chain: with A to B and B to C, a link "A" ends as "B".
        const auto row = std::ranges::find(rows, node.text, &RelabelRow::match);
        if (row == rows.end()) continue;

        node.text = row->text;
        node.href = row->href;
    }
}

// `shell` is taken by value, so the labels are added to a copy. They come after labels already in
// `footer_links`, which get no target here unless a row matches them.
Site linked_shell(const Theme& theme, ShellContent shell, const std::vector<Link>& footer_links) {
    std::vector<RelabelRow> rows;
    for (const Link& link : footer_links) {
        shell.footer_links.push_back(link.label);
        // Match and text are equal, so just the href changes. A nav link or header button with the
        // same label gets this href too: a footer link "Help" to "/help" also sends a nav link
        // "Help" there.
        rows.push_back({.match = link.label, .text = link.label, .href = link.href});
    }

    Site site = site_shell(shell.brand, theme, shell);
    relabel_links(site, rows);
    return site;
}

}  // namespace quenro::gallery
