/*
 * Carries out editing commands on a whole site, above all those that bring files. `apply_media_op`
 * finds the page concerned, stores any upload and puts the reference to it where the command says,
 * leaving plain page edits to `apply_page_op`. Successful commands that change a page or the share
 * picture are followed by a repair of the site.
 */
#include "edit/media_ops.h"

#include <algorithm>
#include <string>
#include <utility>

#include "edit/set_path.h"
#include "edit/uploads.h"
#include "site/assets.h"
#include "site/repair.h"

namespace quenro::edit {
namespace {

// Stores the command's upload and returns the reference to it.
Result<std::string> store_upload(Site& site, const json::Value& op) {
    return asset_reference(TRY(add_asset(site, op["file"].string_or(), op["data"].as_string().value_or(""))));
}

Result<Selection> set_share(Site& site, const json::Value& op) {
    const bool has_upload = !op["data"].as_string().value_or("").empty();
    site.share = has_upload ? TRY(store_upload(site, op)) : "";
    return std::nullopt;
}

// The page that holds `target`: the layout, or else the page at `page_index`, or the last one when there are fewer.
// None when the target isn't in the layout and the site has no pages.
Page* page_holding(Site& site, std::string_view target, std::size_t page_index) {
    if (site.layout.nodes.contains(target)) return &site.layout;
    if (site.pages.empty()) return nullptr;
    // Index 7 in a site with 3 pages becomes min(7, 2) = 2. The subtraction can't wrap, since an
    // empty list has returned already.
    return &site.pages[std::min(page_index, site.pages.size() - 1)].page;
}

// A missing page becomes a failure only here, so commands that need none, such as "share" or
// "item_image", still work on a site without pages.
Result<Page*> existing(Page* page) {
    if (!page) return fail("no such page");
    return page;
}

Result<Selection> set_image(Site& site, Page* page, const json::Value& op) {
    const std::string reference = TRY(store_upload(site, op));
    // Written as a "set" command, so the new picture passes through the same checks and page
    // repair as other edits of a field.
    return apply_page_op(*TRY(existing(page)),
                         json::Object{{"op", "set"}, {"id", op["id"]}, {"path", "src"}, {"value", reference}});
}

Result<Selection> set_exhibit_image(Site& site, Page* page, const json::Value& op) {
    std::string reference = TRY(store_upload(site, op));

    Node* node = node_by_id(*TRY(existing(page)), op["id"].string_or());
    if (!node) return fail("no such node");
    const auto index = op["index"].u64_or(0);
    // A command without an index means the first exhibit, which may not exist either.
    if (index >= node->scene->exhibits.size()) return fail("no such exhibit");

    Exhibit& exhibit = node->scene.edit().exhibits[index];
    (op["field"].as_string() == "media" ? exhibit.media : exhibit.image) = std::move(reference);
    return node->id;
}

Result<Selection> set_item_image(Site& site, const json::Value& op) {
    std::string reference = TRY(store_upload(site, op));

    Collection* table = collection_by_id(site, op["coll"].string_or());
    if (!table) return fail("no such table");
    const auto item =
        std::ranges::find(table->items, op["item"].string_or(), [](const Item& row) { return text_at(row, "id"); });
    if (item == table->items.end()) return fail("no such item");

    (*item)[op["field"].string_or()] = std::move(reference);
    return std::nullopt;
}

Result<Selection> repaired(Site& site, Result<Selection> outcome) {
    // The edit has been made by the time this is called, as it is the argument, so the repair sees
    // its result.
    if (outcome) repair_site(site);
    return outcome;
}

}  // namespace

Result<Selection> apply_media_op(Site& site, std::size_t page_index, const json::Value& op) {
    const std::string name = op["op"].string_or();
    const std::string target = op[name == "add" ? "parent" : "id"].string_or();
    Page* page = page_holding(site, target, page_index);

    if (name == "share") return repaired(site, set_share(site, op));
    if (name == "image") return repaired(site, set_image(site, page, op));
    if (name == "exhibit_image") return repaired(site, set_exhibit_image(site, page, op));
    if (name == "item_image") return set_item_image(site, op);

    // `import_assets` works on a command that it may change, and `op` is const. From here on the
    // page must be given `command`, not `op`.
    json::Value command = op;
    TRY(import_assets(site, command, "/part/nodes"));
    if (name != "set" || !target.empty()) return repaired(site, apply_page_op(*TRY(existing(page)), command));

    TRY(set_site_path(site, op["path"].string_or(), op["value"], {"layout", "pages", "next_page", "assets"}));
    return std::nullopt;
}

}  // namespace quenro::edit
