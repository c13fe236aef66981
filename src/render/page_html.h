#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/page.h"
#include "render/links.h"
#include "render/node_html.h"

namespace quenro {

// The same page in one language.
struct Alternate {
    std::string lang;
    std::string address;
};

// What a document says beyond its page. An empty text leaves its tags out.
struct PageOptions {
    std::string lang;
    std::string description;
    std::string og_image;
    std::vector<Alternate> alternates;
    std::string extra_head;  // Markup, written as it is.
    std::string after_body;  // Likewise.
    std::string hit;         // Where page views are counted.
    std::string canonical;
    // The way to the folder that holds "qel3d/"; none never loads the viewer.
    std::optional<std::string> viewer_prefix;
    bool scripts = false;         // The page may carry the site script and the animation script.
    bool classic_viewer = false;  // A classic script, unlike a module, also loads from a file: address.
};

// The whole document of a page that is ready for output; its title is the page's name.
std::string write_page_html(const Page& page, Mark mark, Links links, const PageOptions& options);
std::string write_page_html_with_head(const Page& page, Mark mark, std::string_view extra_head, Links links);
std::string write_page_html_plain(const Page& page, Mark mark, std::string_view extra_head);

// The attributes of the <html> element: the language, English when empty, and its writing direction.
std::string lang_attributes(std::string_view lang);

// Whether a resolved page holds a view of every item of a table, of which the site script shows one.
bool page_has_detail_views(const Page& page);

// Whether a resolved page has a cart button, a filter box or a detail view.
bool page_needs_script(const Page& page);

// Whether something on the page appears as it is scrolled to.
bool page_is_animated(const Page& page);

}  // namespace quenro
