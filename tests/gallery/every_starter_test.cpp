// What holds of every site that `starter_site` builds.

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/text.h"
#include "gallery/starter_site.h"
#include "gallery/template_list.h"
#include "render/static_site.h"
#include "site/parse.h"
#include "site/repair.h"
#include "site/site_json.h"
#include "support/results.h"

namespace quenro::gallery {
namespace {

// `key` is only a view, and the test parameters outlive the function that makes them, so it must
// point at text that lasts as long as the tests.
struct Starter {
    std::string_view key;
    std::size_t pages = 0;
};

// GoogleTest finds this by its name and argument type, and then shows the key in failure messages
// instead of the raw bytes.
void PrintTo(const Starter& starter, std::ostream* out) {
    *out << starter.key;
}

// Two keys are added by hand and the rest follow `template_list`, so a new row there is tested
// without a change here. Its page count must then match what the site really has.
std::vector<Starter> all_starters() {
    std::vector<Starter> starters = {{.key = "blank", .pages = 1}, {.key = "designer", .pages = 7}};
    for (const TemplateInfo& row : template_list) {
        starters.push_back({.key = row.id, .pages = row.pages});
    }
    return starters;
}

// The pointers lead into `site`, which must outlive them and keep its nodes unchanged meanwhile.
std::vector<const Node*> all_nodes(const Site& site) {
    std::vector<const Node*> nodes;
    for (const auto& [id, node] : site.layout.nodes) nodes.push_back(&node);
    for (const SitePage& page : site.pages) {
        for (const auto& [id, node] : page.page.nodes) nodes.push_back(&node);
    }
    return nodes;
}

void expect_link_leads_to_a_page(const Site& site, std::string_view href) {
    // Only links that start with a slash are looked up, so an empty or outside address passes. The
    // query and the fragment are cut off first: "/room?item={{id}}" is looked up as "/room".
    if (href.starts_with('/')) EXPECT_TRUE(page_index_by_link(site, before_any(href, "?#"))) << "no page at " << href;
}

void expect_tokens_exist(const Site& site, const Node& node) {
    for (const std::string& value :
         {node.style.bg, node.style.color, node.style.border, node.hover->bg, node.hover->color, node.hover->border}) {
        // For "1px solid $line" the pieces are "1px solid " and "line". The first piece stands
        // before any "$" and so is never a token, which is why it is dropped. Cutting at a space,
        // comma or bracket frees the name from what follows, as in "$line, red)". `subspan(1)`
        // needs at least one piece, even for an empty value.
        const auto pieces = split(value, "$");
        for (const std::string_view piece : std::span(pieces).subspan(1)) {
            EXPECT_TRUE(site.tokens.colors.contains(before_any(piece, " ,)"))) << "no such colour in " << value;
        }
    }
}

void expect_references_exist(const Site& site, const Node& node) {
    // Names the node in each failure below, since the checks themselves mention only the bad
    // value.
    SCOPED_TRACE(node.id + " " + node.name);
    expect_link_leads_to_a_page(site, node.href);
    for (const Exhibit& exhibit : node.scene->exhibits) expect_link_leads_to_a_page(site, exhibit.link);
    expect_tokens_exist(site, node);

    if (!node.repeat.empty()) EXPECT_TRUE(collection_by_id(site, node.repeat)) << "no table " << node.repeat;
    if (!node.filter.empty()) EXPECT_TRUE(collection_by_id(site, node.filter)) << "no table " << node.filter;
    // Only a `src` that begins with "asset:" is checked, and what follows the prefix must be a key
    // of `site.assets`.
    if (const auto asset = strip_prefix(node.src, "asset:")) EXPECT_TRUE(site.assets.contains(*asset)) << node.src;
}

// What a visitor types either filters a list or is sent. The blank templates' inputs are only for show.
void expect_forms_send(const Page& page) {
    for (const auto& [id, node] : page.nodes) {
        const bool asks = node.kind == Kind::Input && node.filter.empty() && !is_one_of(node.name, {"input", "search"});
        // A node named "send" is checked whatever its kind, so a form's button must sit in a named
        // form just as its inputs must.
        if (!asks && node.name != "send") continue;

        // The form is looked for on the direct parent only. An input wrapped in a further box
        // would fail unless that box carried the form.
        const std::string& form = page.nodes.at(parent_of(page, id).value()).form;
        EXPECT_NE(form, "") << node.text << " is in no form on the page " << page.name;
        // This works both ways: a "describe" node needs a form that starts with "@", and no other
        // node may have one.
        EXPECT_EQ(form.starts_with('@'), node.name == "describe") << form;
    }
}

// Scripts and styles have double braces too, but never around a bare word.
std::vector<std::string_view> placeholders_in(std::string_view html) {
    std::vector<std::string_view> names;
    // "Hi {{name}}!" splits into "Hi " and "name}}!", and the second piece gives "name". The views
    // point into `html`, so the caller must keep that text alive.
    for (const std::string_view piece : split(html, "{{")) {
        const auto halves = split_first(piece, "}}");
        // `all_of` is true for an empty range, so without the test for emptiness a bare "{{}}"
        // would count as a placeholder.
        if (halves && !halves->before.empty() && std::ranges::all_of(halves->before, is_ascii_lower)) {
            names.push_back(halves->before);
        }
    }
    return names;
}

// An export can't show these: a placeholder that names no field comes out empty.
void expect_placeholders_have_fields(const Site& site, const Page& page) {
    for (const auto& [card_id, card] : page.nodes) {
        const Collection* collection = collection_by_id(site, card.repeat);
        // A node that repeats nothing is passed over, and so is one whose table is missing, which
        // `expect_references_exist` reports.
        if (collection == nullptr) continue;

        for (const std::string& id : subtree_ids(page, card_id)) {
            const Node& node = page.nodes.at(id);
            // The joined text needs a name of its own, because the keys found below are views into
            // it. Only the table's first item is asked for them, so it has to carry each key that
            // the card uses.
            const std::string texts = node.text + node.src + node.href;
            for (const std::string_view key : placeholders_in(texts)) {
                // The saving is worked out from the two prices.
                EXPECT_TRUE(key == "save" || collection->items.at(0).contains(key)) << card.repeat << " has no " << key;
            }
        }
    }
}

class EveryStarter : public testing::TestWithParam<Starter> {};

TEST_P(EveryStarter, IsWholeAndExports) {
    const auto site = starter_site(GetParam().key);
    ASSERT_TRUE(site);
    EXPECT_EQ(site->pages.size(), GetParam().pages);
    EXPECT_EQ(site->lang, GetParam().key.starts_with("zh") ? "zh" : "en");

    // The repair works on a copy, so that the original is left to compare with. A starter has to
    // be built in such a way that there is nothing to mend.
    Site repaired = *site;
    repair_site(repaired);
    EXPECT_TRUE(repaired == *site) << "a repair changes it";
    EXPECT_TRUE(must(parse_site(write_site_json(*site))) == *site) << "writing and reading changes it";

    for (const Node* node : all_nodes(*site)) expect_references_exist(*site, *node);
    for (const SitePage& page : site->pages) {
        expect_forms_send(page.page);
        expect_placeholders_have_fields(*site, page.page);
    }

    // Exported files must have their placeholders filled in, so one left over in any file is a
    // failure.
    for (const SiteFile& file : must(export_static_files(*site))) {
        EXPECT_THAT(placeholders_in(file.bytes), testing::IsEmpty()) << file.path;
    }
}

// Test names may hold only letters, digits and underscores, so "zh-homestay" runs as
// "zh_homestay". The empty first argument leaves the suite without a prefix.
INSTANTIATE_TEST_SUITE_P(, EveryStarter, testing::ValuesIn(all_starters()),
                         [](const auto& test) { return replace_all(test.param.key, "-", "_"); });

// Near misses must give nothing: an empty key, a bare language, a capital letter, a space at
// either end, and a plural.
TEST(StarterSite, MatchesKeysExactly) {
    for (const std::string_view key : {"", "zh", "Website", " blog", "toys ", "zh-restaurants"}) {
        EXPECT_FALSE(starter_site(key)) << key;
    }
}

}  // namespace
}  // namespace quenro::gallery
