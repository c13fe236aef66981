#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/collection.h"
#include "model/page.h"
#include "model/style.h"
#include "model/text_map.h"
#include "site/site_page.h"

namespace quenro {

// A whole website, owning everything in it by value. `repair_site` says what holds of it.
struct Site {
    std::string name;
    std::uint32_t width = 0;
    Tokens tokens;
    Page layout;  // the frame around every page, which takes the place of its slot
    std::vector<SitePage> pages;
    std::uint32_t next_page = 0;  // the number in the next new page's id prefix; 0 counts as 1
    TextMap assets;               // stored files: name to data URL
    std::string lang;
    std::vector<std::string> langs;  // further languages
    std::string share;               // the picture shown when a page is shared
    std::string forms_url;           // origin + "/api/form/" + the site's key; the other services derive from it
    std::string publish;             // the published address: owner + "/" + name
    std::vector<Collection> collections;
    std::string currency;  // see `site_currency`
    std::string home_url;  // never stored: publishing sets it on its copy of the site that is the server's front page

    bool operator==(const Site&) const = default;
};

// The prefix of the layout's node ids. Each page has "p" + a number + "_".
inline constexpr std::string_view layout_prefix = "s";

// A site without pages.
Site new_site(std::string_view name, std::uint32_t width, Tokens tokens, Page layout);

// A layout that holds nothing but its slot.
Page new_layout_page();

// A site named after the page, with the page at "/".
Site site_from_page(Page page);

// The id prefix for one more page. Advances `site.next_page`.
std::string next_page_prefix(Site& site);

// Appends the page under a fresh id prefix and a free path (see `unique_path`), and returns its index.
std::size_t add_site_page(Site& site, std::string_view title, std::string_view path, Page page);

// The code of the currency that prices are in: "CAD" unless the site names another.
std::string_view site_currency(const Site& site);

// The first page whose path is the link without its fragment.
std::optional<std::size_t> page_index_by_link(const Site& site, std::string_view link);

// The first collection with that id, or null.
const Collection* collection_by_id(const Site& site, std::string_view id);
Collection* collection_by_id(Site& site, std::string_view id);

}  // namespace quenro
