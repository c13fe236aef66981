/*
 * Builds small site documents and the requests that go with them, and saves or publishes them on a
 * running server. `tea_shop` adds a table of goods to `small_site`, and `tea_order` refers to that
 * table by its ids, so the two have to change together.
 */
#include "support/test_sites.h"

#include <utility>

#include <fmt/format.h>

#include "json/reader.h"
#include "support/results.h"

namespace quenro {

json::Value small_site(std::string_view name, std::string_view text, const json::Object& more) {
    using json::Array;
    using json::Object;

    // The ids tie the page together: the root box "p1_1" lists the text "p1_2" as its child, and
    // each key repeats its node's id.
    const Object nodes{{"p1_1", Object{{"id", "p1_1"}, {"kind", "box"}, {"children", Array{"p1_2"}}}},
                       {"p1_2", Object{{"id", "p1_2"}, {"kind", "text"}, {"text", text}}}};
    const Object page{{"root", "p1_1"}, {"nodes", nodes}, {"next", 3}, {"prefix", "p1_"}};

    Object site{{"name", name}, {"pages", Array{Object{{"title", "Home"}, {"path", "/"}, {"page", page}}}}};
    for (const auto& [key, value] : more) site.set(key, value);
    return site;
}

json::Value tea_shop(int64_t stock, std::string_view text) {
    // Doubled braces come out as single ones, and the lone pair takes the stock: 3 becomes "left":
    // "3", a text like the price.
    const auto tables = must(json::parse(fmt::format(R"([{{
        "id": "goods",
        "fields": [{{"key": "name"}}, {{"key": "price", "kind": "price"}}, {{"key": "left", "kind": "stock"}}],
        "items": [{{"id": "tea", "name": "Tea", "price": "4.50", "left": "{}"}}]}}])",
                                                     stock)));
    return small_site("Tea", text, {{"collections", tables}});
}

json::Object tea_order(std::string_view name) {
    using json::Object;
    // "goods" and "tea" are the ids of the table and the item in `tea_shop`; the order is for one.
    return {{"name", name},
            {"email", "ben@example.com"},
            {"items", json::Array{Object{{"c", "goods"}, {"i", "tea"}, {"q", 1}}}}};
}

TestRequest contact_entry(std::string_view site, std::string_view mark) {
    // The mark is both the client's address and the form's content, so entries with different
    // marks come from different clients and can be told apart once stored.
    return from_client(std::string(mark), {.method = "POST",
                                           .target = fmt::format("/api/form/{}/contact", site),
                                           .headers = {{"content-type", "application/x-www-form-urlencoded"}},
                                           .body = fmt::format("mark={}", mark)});
}

// The query has to name its column `t`, as in "SELECT name AS t". Equal texts count once, and the
// order of the rows is lost.
std::set<std::string> stored_texts(Db& db, std::string_view sql) {
    std::set<std::string> found;
    for (const auto& row : query_rows(db, sql)) found.insert(row["t"].string_or());
    return found;
}

void save_site(const TestServer& server, const Account& owner, std::string_view id, json::Value site) {
    if (site["forms_url"].string_or().empty()) site.set("forms_url", fmt::format("{}/api/form/{}", server.url(), id));
    server.call(owner, put(fmt::format("/api/projects/{}", id), site));
}

std::string publish_site(const TestServer& server, const Account& owner, std::string_view id, json::Value site) {
    // Saving comes first, because the publish request carries only the project's id and not its
    // content.
    save_site(server, owner, id, std::move(site));
    return server.call(owner, post("/api/publish", json::Object{{"project", id}}))["name"].string_or();
}

}  // namespace quenro
