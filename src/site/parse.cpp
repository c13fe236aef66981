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

    void count_entry(const json::Value& entry) {
        ++nodes;
        count_page(entry_page.in(entry));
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

// The tree of a whole document can take nearly as much memory again as its records. So a site's page
// entries, which are nearly all of it, become records one at a time and are left out of the tree.
class DocumentReader {
public:
    explicit DocumentReader(std::string_view text) : reader_(text) {}

    // A fault of syntax anywhere is reported first, then a limit, then the first wrong member in key order.
    Result<Site> read() {
        const json::Value tree = TRY(read_tree());
        TRY(reader_.finish());
        return tree.contains("pages") ? build_site(tree) : wrap_bare_page(tree);
    }

private:
    Result<json::Value> read_tree() {
        if (TRY(reader_.peek()) != json::Type::Object) return reader_.read_value();

        std::vector<json::Member> members;
        TRY(reader_.begin_object());
        while (const auto key = TRY(reader_.next_key())) {
            json::Member& member = members.emplace_back(*key, nullptr);
            member.value = TRY(member.key == "pages" ? read_pages() : reader_.read_value());
        }
        return json::Value(json::Object(std::move(members)));
    }

    // Gives what stands for the pages in the tree: only what can't be read, so that it fails there in its turn.
    Result<json::Value> read_pages() {
        // Of a key given twice, only the later counts.
        pages_.clear();
        census_ = {};
        if (TRY(reader_.peek()) != json::Type::Array) return reader_.read_value();

        json::Array unreadable;
        TRY(reader_.begin_array());
        while (TRY(reader_.next_element())) {
            json::Value entry = TRY(reader_.read_value());
            census_.count_entry(entry);
            if (!unreadable.empty() || !census_.check()) continue;

            if (auto page = site_page_from_value(entry)) {
                pages_.push_back(*std::move(page));
            } else {
                unreadable.push_back(std::move(entry));
            }
        }
        return json::Value(std::move(unreadable));
    }

    Result<Site> build_site(const json::Value& tree) {
        census_.count_page(tree["layout"]);
        census_.count_tables(tree["collections"]);
        TRY(census_.check());

        Site site = TRY(site_from_value(tree));
        site.pages = std::move(pages_);
        return site;
    }

    Result<Site> wrap_bare_page(const json::Value& tree) {
        census_.count_page(tree);
        TRY(census_.check());

        Page page = TRY(page_from_value(tree));
        repair_page(page);
        return site_from_page(std::move(page));
    }

    json::Reader reader_;
    Census census_;
    std::vector<SitePage> pages_;
};

}  // namespace

Result<Site> parse_site(std::string_view text) {
    Site site = TRY(DocumentReader(text).read());
    repair_site(site);
    // Repair adds roots and a slot, and what is accepted once must still be accepted after it has been stored.
    TRY(check_site_limits(site));
    return site;
}

Result<void> check_site_limits(const Site& site) {
    if (site.forms_url.size() > max_forms_url_bytes) return fail("forms_url is too long");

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
