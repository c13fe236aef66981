/*
 * Puts the words of another language in place of node texts, in one page or in a copy of the whole
 * site.
 */
#include "site/translation.h"

#include <ranges>

namespace quenro {
namespace {

bool needs_translation(const Site& site, std::string_view lang) {
    return !lang.empty() && lang != site.lang;
}

}  // namespace

void apply_translation(const Site& site, Page& page, std::string_view lang) {
    if (!needs_translation(site, lang)) return;

    for (Node& node : std::views::values(page.nodes)) {
        // A node without words in `lang` keeps its text, so a half-translated page shows both
        // languages.
        if (const auto words = text_at(node.i18n, lang); !words.empty()) node.text = words;
    }
}

Site site_in_language(const Site& site, std::string_view lang) {
    Site copy = site;
    if (!needs_translation(site, lang)) return copy;

    apply_translation(site, copy.layout, lang);
    for (SitePage& entry : copy.pages) apply_translation(site, entry.page, lang);
    copy.lang = lang;
    copy.langs.clear();
    return copy;
}

}  // namespace quenro
