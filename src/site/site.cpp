/*
 * Builds sites, adds pages to them and finds pages and collections in them. A page that joins a
 * site first has its nodes moved to a prefix drawn from the site's counter, since pages and layout
 * must not share ids. The lookups are linear and return the first match.
 */
#include "site/site.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "base/text.h"
#include "model/builder.h"
#include "site/paths.h"

namespace quenro {

Site new_site(std::string_view name, std::uint32_t width, Tokens tokens, Page layout) {
    if (layout.prefix != layout_prefix) reprefix_page(layout, layout_prefix);
    return {
        .name = std::string(name),
        .width = width,
        .tokens = std::move(tokens),
        .layout = std::move(layout),
        .next_page = 1,
    };
}

Page new_layout_page() {
    Page layout = template_page("layout");
    reprefix_page(layout, layout_prefix);
    root_node(layout).set_gap(0).set_padding(0).add_child(Kind::Slot, "page content");
    return layout;
}

Site site_from_page(Page page) {
    // Copies what it needs from the page, which is moved away on the next line.
    Site site = new_site(page.name, page.width, page.tokens, new_layout_page());
    add_site_page(site, site.name, "/", std::move(page));
    return site;
}

std::string next_page_prefix(Site& site) {
    // A counter of 0 gives "p1_" and moves on to 2, just as a counter of 1 does.
    const std::uint32_t number = std::max(site.next_page, 1U);
    site.next_page = number + 1;
    return fmt::format("p{}_", number);
}

std::size_t add_site_page(Site& site, std::string_view title, std::string_view path, Page page) {
    reprefix_page(page, next_page_prefix(site));
    // The path is chosen before the page joins the list, so the page can't clash with itself.
    site.pages.push_back({.title = std::string(title), .path = unique_path(site.pages, path), .page = std::move(page)});
    return site.pages.size() - 1;
}

std::string_view site_currency(const Site& site) {
    // Both branches must be views: with a bare literal the result would be a temporary string, and
    // the returned view would dangle.
    return site.currency.empty() ? std::string_view("CAD") : site.currency;
}

std::optional<std::size_t> page_index_by_link(const Site& site, std::string_view link) {
    // "/about#team" finds the page at "/about".
    const auto page = std::ranges::find(site.pages, before_any(link, "#"), &SitePage::path);
    if (page == site.pages.end()) return std::nullopt;
    return page - site.pages.begin();
}

const Collection* collection_by_id(const Site& site, std::string_view id) {
    const auto collection = std::ranges::find(site.collections, id, &Collection::id);
    return collection == site.collections.end() ? nullptr : &*collection;
}

Collection* collection_by_id(Site& site, std::string_view id) {
    // `as_const` picks the other overload; without it this function would call itself without end.
    // The cast only takes off the const added here.
    return const_cast<Collection*>(collection_by_id(std::as_const(site), id));
}

}  // namespace quenro
