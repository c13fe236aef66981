#pragma once

// What every starter begins with: a theme, and the header and footer around its pages.

#include <string_view>
#include <vector>

#include "gallery/sections/content.h"
#include "model/style.h"
#include "site/site.h"

namespace quenro::gallery {

// Each colour becomes the token of its name, which styles refer to as "$ink", "$on-primary" and so on.
struct Theme {
    std::string_view bg;          // the page
    std::string_view surface;     // bands, cards and the footer
    std::string_view ink;         // main text and headings
    std::string_view muted;       // secondary text and links
    std::string_view line;        // borders
    std::string_view primary;     // the accent
    std::string_view on_primary;  // text on the accent
    std::string_view soft;        // a pale tint for highlights
    std::string_view font;
    std::string_view heading_font;  // empty: headings use `font`
};

struct ShellContent {
    std::string_view brand;
    std::string_view mark;  // an emoji or glyph before the brand
    std::vector<Link> nav;
    std::string_view button;
    std::string_view button_href;
    std::string_view footer_text;
    std::vector<std::string_view> footer_links;  // labels only; `relabel_links` gives them targets
};

// The names by which other code finds the shell's nodes.
inline constexpr std::string_view nav_link_name = "nav link";
inline constexpr std::string_view header_button_name = "header button";
inline constexpr std::string_view footer_links_name = "footer links";
inline constexpr std::string_view footer_link_name = "footer link";

Tokens make_tokens(const Theme& theme);

// A site with its theme and layout, and no pages yet.
Site site_shell(std::string_view name, const Theme& theme, const ShellContent& shell);

struct RelabelRow {
    std::string_view match;  // the link's current label, exactly
    std::string_view text;
    std::string_view href;
};

// Gives each link of the header and footer the text and target of the first row that matches it. A link is changed
// at most once, so one row's `text` may be another's `match`. Links on the pages stay as they are.
void relabel_links(Site& site, const std::vector<RelabelRow>& rows);

// A `site_shell` named after its brand, whose footer ends with `footer_links` and leads where they do.
Site linked_shell(const Theme& theme, ShellContent shell, const std::vector<Link>& footer_links);

}  // namespace quenro::gallery
