/*
 * Carries out the commands that change a site's list of pages. apply_site_op stores the files sent
 * along, finds the command by name in a table, runs it and repairs the site if it succeeded. Each
 * command returns the index of the page to show next. Commands do their checks and build any new
 * page before they touch the list, so that a failure leaves the pages as they were.
 */
#include "edit/site_ops.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "base/text.h"
#include "edit/reorder.h"
#include "edit/tour_page.h"
#include "edit/uploads.h"
#include "gallery/starter_site.h"
#include "model/builder.h"
#include "model/model_json.h"
#include "site/parse.h"
#include "site/paths.h"
#include "site/repair.h"

namespace quenro::edit {
namespace {

Result<std::size_t> require_page(const Site& site, const json::Value& op) {
    // An index that is missing or unusable falls back to 0 and so means the first page.
    const std::size_t index = op["index"].u64_or(0);
    if (index >= site.pages.size()) return fail(fmt::format("no page {}", index));
    return index;
}

// The page is taken by value: duplicate_page passes one that lives in site.pages, and the list may
// reallocate as it grows.
std::size_t insert_page_after(Site& site, std::size_t index, const std::string& title, Page page) {
    add_site_page(site, title, title, std::move(page));
    // The new page was added at the end, and the rotation brings it to just after `index` while
    // the others keep their order. With pages A, B, C and index 0, the list A, B, C, D becomes A,
    // D, B, C, and the result is 1.
    std::rotate(site.pages.begin() + static_cast<std::ptrdiff_t>(index) + 1, site.pages.end() - 1, site.pages.end());
    return index + 1;
}

Result<Page> sent_page(const json::Value& value) {
    Page page = TRY(page_from_value(value));
    repair_page(page);
    // Measured after the repair, on the tree that will actually enter the site.
    TRY(check_page_depth(page));
    return page;
}

Result<Page> starter_page(const std::string& key) {
    auto starter = gallery::starter_site(key);
    if (!starter) return fail("no template " + key);
    if (starter->pages.empty()) return fail("empty template");
    // Only the first page of the starter is used.
    return std::move(starter->pages.front().page);
}

Result<Page> page_to_add(const Site& site, const json::Value& op, std::string_view title) {
    // A "page" member wins over "from", and if it can't be read the command fails instead of
    // falling back to a starter or a blank page.
    if (op.contains("page")) return sent_page(op["page"]);
    if (const std::string key = op["from"].string_or(); !key.empty()) return starter_page(key);

    Page blank = new_page(title, site.width);
    root_node(blank).set_padding(48).set_gap(16).add_heading("page title", title, 1);
    return blank;
}

Result<std::size_t> add_page(Site& site, const json::Value& op) {
    std::string title = op["title"].string_or();
    if (is_blank(title)) title = "New page";
    // The page is made while the arguments are evaluated, so a failure returns before anything is
    // added.
    return add_site_page(site, title, title, TRY(page_to_add(site, op, title)));
}

Result<std::size_t> change_page(Site& site, const json::Value& op) {
    const std::size_t index = TRY(require_page(site, op));
    SitePage& entry = site.pages[index];
    // A member that is absent or not text keeps the old value, whereas an empty text is stored and
    // clears it.
    entry.title = op["title"].string_or(entry.title);
    entry.description = op["description"].string_or(entry.description);
    entry.head_title = op["head_title"].string_or(entry.head_title);
    if (const auto path = op["path"].as_string()) entry.path = unique_path(site.pages, *path, index);
    return index;
}

Result<std::size_t> move_page(Site& site, const json::Value& op) {
    // Without "by" the page stays where it is. Of three pages, the first moved by 5 ends at index
    // 2.
    return move_by(site.pages, TRY(require_page(site, op)), op["by"].i64_or(0));
}

Result<std::size_t> duplicate_page(Site& site, const json::Value& op) {
    const std::size_t index = TRY(require_page(site, op));
    return insert_page_after(site, index, site.pages[index].title + " copy", site.pages[index].page);
}

Result<std::size_t> add_tour_page(Site& site, const json::Value& op) {
    const std::size_t index = TRY(require_page(site, op));
    const Page tour = TRY(build_tour_page(site, index));
    return insert_page_after(site, index, tour.name, tour);
}

Result<std::size_t> delete_page(Site& site, const json::Value& op) {
    const std::size_t index = TRY(require_page(site, op));
    if (site.pages.size() == 1) return fail("a site keeps at least one page");

    site.pages.erase(site.pages.begin() + static_cast<std::ptrdiff_t>(index));
    // Shows the page that moved up into the gap, or the new last page if the last was deleted: of
    // three pages, deleting index 2 gives min(2, 1) = 1. The check above keeps the size from
    // reaching zero, where the subtraction would wrap.
    return std::min(index, site.pages.size() - 1);
}

struct Command {
    std::string_view name;
    Result<std::size_t> (*apply)(Site&, const json::Value&);
};

// The names are matched exactly. A new command needs a function of this signature and a row here.
constexpr Command commands[] = {
    {"page", change_page},        {"add_page", add_page},
    {"move_page", move_page},     {"duplicate_page", duplicate_page},
    {"tour_page", add_tour_page}, {"delete_page", delete_page},
};

}  // namespace

Result<std::size_t> apply_site_op(Site& site, json::Value op) {
    // This must come before the command, because it rewrites the `src` of the sent nodes to the
    // names under which the files were stored. `op` is taken by value so that it can be changed
    // here.
    TRY(import_assets(site, op, "/page/nodes"));

    const std::string name = op["op"].string_or();
    const auto* command = std::ranges::find(commands, name, &Command::name);
    if (command == std::end(commands)) return fail("unknown page op " + name);

    const std::size_t shown = TRY(command->apply(site, op));
    repair_site(site);
    return shown;
}

}  // namespace quenro::edit
