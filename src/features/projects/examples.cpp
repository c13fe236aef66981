// Tells a designer which of the starters' made-up texts are still on the site.

#include <algorithm>
#include <string_view>
#include <vector>

#include "app/access.h"
#include "app/sites.h"
#include "base/text.h"
#include "features/projects/projects.h"

namespace quenro::projects {
namespace {

constexpr size_t chars_shown = 90;

// A phrase counts wherever it occurs inside a text, in exactly this case. The order here is also
// the order in which the finds are listed.
constexpr std::string_view example_phrases[] = {
    "TRUSTED BY TEAMS AT",
    "Northwind",
    "Globex",
    "Initech",
    "Hooli",
    "We replaced four tools with Nova",
    "Maya Ortiz",
    "Join 10,000 teams",
    "99.98%",
    "上线云杉三个月",
    "vu",
    "1,200+",
    "certified stones",
    "★★★★★",
    "4.9★",
    "happy customers",
    "Starting point from the template",
};

// The views point into `site`, which has to outlive them. The layout's texts come before the
// pages', and a node's own text before its translations, so the search meets them in that order.
std::vector<std::string_view> all_texts(const Site& site) {
    std::vector<std::string_view> texts;
    const auto add_texts_of = [&](const Page& page) {
        for (const auto& [id, node] : page.nodes) {
            texts.push_back(node.text);
            for (const auto& [language, text] : node.i18n) texts.push_back(text);
        }
    };

    add_texts_of(site.layout);
    for (const auto& entry : site.pages) add_texts_of(entry.page);
    return texts;
}

json::Array find_examples(const Site& site) {
    const auto texts = all_texts(site);
    std::vector<std::string_view> found;
    for (const auto phrase : example_phrases) {
        const auto text = std::ranges::find_if(texts, [&](std::string_view one) { return one.contains(phrase); });
        if (text == texts.end()) continue;

        // One text can hold several phrases: "Northwind, Globex, Initech" matches three times and
        // is listed once. Since the cut comes before the comparison, long texts that share their
        // first 90 characters are also listed once.
        const auto shown = first_chars(*text, chars_shown);
        if (!is_one_of(shown, found)) found.push_back(shown);
    }
    return {found.begin(), found.end()};
}

Reply get_project_examples(AppState& state, const Request& request) {
    const auto& id = request.path_text("id");
    TRY(require_site_editor(state, request.headers, id));

    const auto site = TRY(load_site(state, id));
    // A project without a stored document gets an empty list, not a 404.
    return json_reply(json::Object{{"found", site ? find_examples(*site) : json::Array()}});
}

}  // namespace

void add_example_routes(Router& routes) {
    routes.slow().get("/api/projects/{id}/examples", get_project_examples);
}

}  // namespace quenro::projects
