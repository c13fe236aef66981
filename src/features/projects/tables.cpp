/*
 * Lets an editor read and replace a project's tables, item pictures and currency apart from the
 * rest of its document. A read joins the stored tables with the live stock counts. A write takes
 * the owner's lock, loads the site, puts the sent tables in, and repairs and checks the whole
 * before storing it with the change in stock. It answers with tables read afresh, so the editor
 * sees what was kept.
 */
#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "app/access.h"
#include "app/request_body.h"
#include "app/sites.h"
#include "base/text.h"
#include "features/projects/document.h"
#include "features/projects/projects.h"
#include "features/shop/stock.h"
#include "model/model_json.h"
#include "site/assets.h"
#include "site/parse.h"
#include "site/repair.h"
#include "site/site_json.h"

namespace quenro::projects {
namespace {

constexpr size_t currency_letters = 3;
constexpr size_t longest_picture_name = 64;

// Pictures add up from one request to the next, no quota holds here, and a save takes seven times the document's size
// in memory.
constexpr size_t most_document_megabytes = 160;

// The tables with their live stock counts, and the currency.
DbResult<json::Value> tables_of(AppState& state, std::string_view id, const Site& site) {
    // A copy, since stock_map puts the live counts into the tables it is given and the site is
    // const.
    auto collections = site.collections;
    TRY(with_context("couldn't read the stock", shop::stock_map(state, id, collections)));

    json::Array tables;
    for (const auto& collection : collections) tables.push_back(collection_to_value(collection));
    return json::Object{{"collections", std::move(tables)}, {"currency", site_currency(site)}};
}

json::Object item_pictures(const Site& site) {
    json::Object pictures;
    for (const auto& [name, picture] : site.assets) {
        if (name.starts_with(item_picture_prefix)) pictures.set(name, picture);
    }
    return pictures;
}

Reply get_project_tables(AppState& state, const Request& request) {
    const auto& id = request.path_text("id");
    TRY(require_site_editor(state, request.headers, id));
    const auto site = without_pages(TRY(require_site(state, id)));

    auto answer = TRY(tables_of(state, id, site));
    answer.set("assets", item_pictures(site));
    return json_reply(answer);
}

// Drops all but letters before cutting to three: "us dollars" becomes "USDOLLARS" and then "USD".
std::string currency_code(std::string_view typed) {
    return filter_chars(to_upper(typed), is_ascii_upper).substr(0, currency_letters);
}

// The prefix counts towards the 64 characters.
bool is_item_picture_name(std::string_view name) {
    return name.starts_with(item_picture_prefix) && name.size() <= longest_picture_name &&
           std::ranges::all_of(name, [](char c) { return is_ascii_alphanumeric(c) || c == '-' || c == '.'; });
}

void add_item_pictures(Site& site, const json::Object& sent) {
    for (const auto& [name, value] : sent) {
        const auto picture = value.as_string().value_or("");
        // An entry that fails either test is passed over without an error. The name test also
        // keeps a request from replacing pictures that aren't items' own.
        if (is_item_picture_name(name) && picture.starts_with("data:image/")) site.assets[name] = picture;
    }
}

void drop_unused_item_pictures(Site& site) {
    std::set<std::string_view> used;
    for (const auto& table : site.collections) {
        for (const auto& item : table.items) {
            for (const auto& [key, value] : item) used.insert(asset_name(value).value_or(""));
        }
    }
    // Only names with the item prefix can go, so a picture that just the pages use stays though no
    // table names it.
    std::erase_if(site.assets, [&](const auto& asset) {
        return asset.first.starts_with(item_picture_prefix) && !used.contains(asset.first);
    });
}

// Sent pictures are added to the stored ones, so a request need carry only new ones, and one
// without a currency keeps the old. Unused pictures can be dropped only once the new tables are in
// and the sent pictures added.
Result<Site> with_sent_tables(Site site, const json::Value& sent) {
    site.collections = TRY(parse_tables(sent["collections"]));
    if (const auto currency = sent["currency"].as_string()) site.currency = currency_code(*currency);
    add_item_pictures(site, sent["assets"].members());
    drop_unused_item_pictures(site);

    repair_site(site);
    // Comes after the repair, so that the limits are checked on the site as it will be stored.
    TRY(check_site_limits(site));
    return site;
}

// `before` holds the live counts, which the editor showed: a count that it sends becomes the live one.
Checked<> store_unless_too_large(AppState& state, const User& owner, std::string_view id, const Site& before,
                                 const Site& site) {
    const auto body = write_site_json(site);
    // The shift binds before the comparison: 160 << 20 is 167,772,160 bytes, and a body of exactly
    // that size still passes.
    if (body.size() > most_document_megabytes << 20U) {
        return error_reply(413, fmt::format("Not saved: the site would take more than {} MB. Use smaller pictures.",
                                            most_document_megabytes));
    }
    TRY(check_storage(state, owner, id, body));
    TRY(store_project(state, {.site = id,
                              .owner_id = owner.id,
                              .saver_id = owner.id,
                              .name = site.name,
                              .body = body,
                              .replaces_items = true,
                              .with_body = stock_change(state, id, &before, site)}));
    return {};
}

Reply put_project_tables(AppState& state, const Request& request) {
    // Only how large a body is read; the checks that follow decide.
    const bool is_signed_in = current_user(state, request.headers).value_or(std::nullopt).has_value();
    // Parsed before the lock is taken, so a large body doesn't hold up the owner's other saves.
    auto body = TRY(json_body(request, is_signed_in ? max_document_values : most_body_values));
    const auto& id = request.path_text("id");
    // Held until the reply is built, so that no other save under this lock can come between
    // loading the site and storing it.
    const auto [user, lock] = TRY(lock_own_project(state, request.headers, id));

    auto site = TRY(require_site(state, id));
    // The old tables can be moved out because with_sent_tables replaces them in any case.
    Site before{.collections = std::move(site.collections), .currency = site.currency};
    // What is left now, so that a count that wasn't edited doesn't undo what was sold since the editor read it.
    TRY(with_context("couldn't read the stock", shop::stock_map(state, id, before.collections)));
    // The exchange hands over the parsed body, so it is gone before the document text is built and
    // the two don't fill memory together.
    site = TRY(or_reply(400, with_sent_tables(std::move(site), std::exchange(body, nullptr)), "not tables: "));
    TRY(store_unless_too_large(state, user, id, before, site));

    const auto after = without_pages(std::move(site));
    update_items(state, id, after);
    return json_reply(TRY(tables_of(state, id, after)));
}

}  // namespace

void add_table_routes(Router& routes) {
    routes.slow().get("/api/projects/{id}/tables", get_project_tables);
    routes.slow().put("/api/projects/{id}/tables", put_project_tables);
}

}  // namespace quenro::projects
