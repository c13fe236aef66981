#include "site/parse.h"

#include <utility>

#include "json/reader.h"
#include "json/value.h"
#include "model/model_json.h"
#include "site/repair.h"
#include "site/site_json.h"

namespace quenro {
namespace {

// Where a record's member is found: under its key, or at its position when the record is given as an array.
struct Place {
    std::string_view key;
    std::size_t position;

    const json::Value& in(const json::Value& record) const {
        return record.is_array() ? record[position] : record[key];
    }
};

constexpr Place entry_page{.key = "page", .position = 4};
constexpr Place page_nodes{.key = "nodes", .position = 4};
constexpr Place node_scene{.key = "scene", .position = 18};
constexpr Place scene_exhibits{.key = "exhibits", .position = 12};
constexpr Place table_fields{.key = "fields", .position = 2};
constexpr Place table_items{.key = "items", .position = 3};

// Two bytes of text can stand for a record of two thousand, so records are counted before they are built.
struct Census {
    std::size_t nodes = 0;
    std::size_t entries = 0;

    void count_page(const json::Value& page) {
        for (const auto& [id, node] : page_nodes.in(page).members()) {
            ++nodes;
            entries += scene_exhibits.in(node_scene.in(node)).items().size();
        }
    }

    void count_site(const json::Value& site) {
        count_page(site["layout"]);
        for (const json::Value& entry : site["pages"].items()) {
            ++nodes;
            count_page(entry_page.in(entry));
        }
        count_tables(site["collections"]);
    }

    void count_tables(const json::Value& tables) {
        for (const json::Value& table : tables.items()) {
            entries += 1 + table_fields.in(table).items().size() + table_items.in(table).items().size();
        }
    }

    Result<void> check() const {
        if (nodes > max_document_nodes) return fail("too many nodes");
        if (entries > max_document_entries) return fail("too many table items and exhibits");
        return {};
    }
};

Result<Site> read_document(std::string_view text) {
    const json::Value document = TRY(json::parse(text));
    Census census;

    if (document.contains("pages")) {
        census.count_site(document);
        TRY(census.check());
        return site_from_value(document);
    }

    census.count_page(document);
    TRY(census.check());
    Page page = TRY(page_from_value(document));
    repair_page(page);
    return site_from_page(std::move(page));
}

}  // namespace

Result<Site> parse_site(std::string_view text) {
    Site site = TRY(read_document(text));
    if (site.forms_url.size() > max_forms_url_bytes) return fail("forms_url is too long");
    repair_site(site);
    // Repair adds roots and a slot, and what is accepted once must still be accepted after it has been stored.
    TRY(check_site_limits(site));
    return site;
}

Result<void> check_site_limits(const Site& site) {
    Census census{.nodes = site.pages.size()};
    const auto count_page = [&](const Page& page) {
        census.nodes += page.nodes.size();
        for (const auto& [id, node] : page.nodes) census.entries += node.scene.exhibits.size();
        return check_page_depth(page);
    };

    TRY(count_page(site.layout));
    for (const SitePage& entry : site.pages) TRY(count_page(entry.page));
    for (const Collection& table : site.collections) census.entries += 1 + table.fields.size() + table.items.size();
    return census.check();
}

Result<std::vector<Collection>> parse_tables(const json::Value& tables) {
    Census census;
    census.count_tables(tables);
    TRY(census.check());
    return collections_from_value(tables);
}

Result<void> check_page_depth(const Page& page) {
    const bool too_deep = page.nodes.size() > max_page_depth && page_depth(page) > max_page_depth;
    if (too_deep) return fail("recursion limit exceeded");
    return {};
}

Result<Page> parse_page(std::string_view text) {
    json::Reader reader(text);
    Page page = TRY(read_page(reader));
    TRY(reader.finish());
    repair_page(page);
    return page;
}

}  // namespace quenro
