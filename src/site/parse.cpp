#include "site/parse.h"

#include <functional>
#include <map>
#include <string>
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
    std::size_t values = 0;  // of the lists in the records built so far, as they would be stored

    void count_node(const json::Value& node) {
        ++nodes;
        entries += scene_exhibits.in(node_scene.in(node)).items().size();
    }

    void count_page(const json::Value& page) {
        for (const auto& [id, node] : page_nodes.in(page).members()) count_node(node);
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

    void count_values(const Node& node) {
        constexpr std::size_t values_of_an_exhibit = 14;
        values += node.children.size() + node.i18n.size() + node.scene->start.size();
        for (const Exhibit& exhibit : node.scene->exhibits) values += values_of_an_exhibit + exhibit.at.size();
    }

    void count_values(const Tokens& tokens) { values += tokens.colors.size() + tokens.dark.size(); }

    void count_values(const Page& page) {
        count_values(page.tokens);
        for (const auto& [id, node] : page.nodes) count_values(node);
    }

    void count_values(const Collection& table) {
        constexpr std::size_t values_of_a_table = 5;
        constexpr std::size_t values_of_a_field = 4;
        values += values_of_a_table + (values_of_a_field * table.fields.size());
        for (const Item& item : table.items) values += 1 + item.size();
    }

    Result<void> check() const {
        if (nodes > max_document_nodes) return fail("too many nodes");
        if (entries > max_document_entries) return fail("too many table items and exhibits");
        if (values > max_document_values) return fail("too many values");
        return {};
    }
};

// The tree of a whole document can take as much memory again as its records. So nodes and page entries, which are
// nearly all of it, become records one at a time and are left out of the tree. One that can't be read stays in the
// tree, so that it fails there in its turn. Of a key given twice, only the later counts.
class DocumentReader {
public:
    explicit DocumentReader(std::string_view text) : reader_(text) {}

    // A fault of syntax anywhere is reported first, then a limit, then the first wrong member in key order.
    Result<Site> read() {
        const json::Value tree = TRY(read_record([&](std::string_view key) {
            if (key == "pages") return read_entries();
            if (key == "layout") return read_page(layout_nodes_);
            return key == "nodes" ? read_nodes(bare_nodes_) : read_whole();
        }));
        TRY(reader_.finish());
        return tree.contains("pages") ? build_site(tree) : wrap_bare_page(tree);
    }

private:
    // For the members that every site, page and node has, which `max_document_values` doesn't count.
    static constexpr std::size_t spare_values = 1000;

    Result<json::Value> read_whole() { return reader_.read_value(values_left_); }

    Result<json::Value> read_record(const std::function<Result<json::Value>(std::string_view key)>& read_member) {
        if (TRY(reader_.peek()) != json::Type::Object) return read_whole();

        std::vector<json::Member> members;
        TRY(reader_.begin_object());
        while (const auto key = TRY(reader_.next_key())) {
            // One that is read piece by piece would otherwise count for nothing, however often it is given.
            if (members.size() > max_document_values) return fail("too many values");
            json::Member& member = members.emplace_back(*key, nullptr);
            member.value = TRY(read_member(member.key));
        }
        return json::Value(json::Object(std::move(members)));
    }

    Result<json::Value> read_entries() {
        pages_.clear();
        if (TRY(reader_.peek()) != json::Type::Array) return read_whole();

        json::Array unreadable;
        TRY(reader_.begin_array());
        while (TRY(reader_.next_element())) {
            const auto values_before = values_left_;
            NodeMap nodes;
            json::Value entry =
                TRY(read_record([&](std::string_view key) { return key == "page" ? read_page(nodes) : read_whole(); }));
            census_.count_entry(entry);

            if (unreadable.empty() && census_.check() && !keep_entry(entry, nodes)) {
                unreadable.push_back(std::move(entry));
            } else {
                values_left_ = values_before;
            }
        }
        return json::Value(std::move(unreadable));
    }

    bool keep_entry(const json::Value& entry, NodeMap& nodes) {
        auto record = site_page_from_value(entry);
        if (!record) return false;

        census_.count_values(record->page);
        record->page.nodes.merge(nodes);
        pages_.push_back(*std::move(record));
        return true;
    }

    Result<json::Value> read_page(NodeMap& nodes) {
        nodes.clear();
        return read_record([&](std::string_view key) { return key == "nodes" ? read_nodes(nodes) : read_whole(); });
    }

    Result<json::Value> read_nodes(NodeMap& nodes) {
        nodes.clear();
        if (TRY(reader_.peek()) != json::Type::Object) return read_whole();

        std::map<std::string, json::Value> unreadable;
        TRY(reader_.begin_object());
        while (const auto key = TRY(reader_.next_key())) {
            std::string id(*key);
            const auto values_before = values_left_;
            json::Value node = TRY(read_whole());
            unreadable.erase(id);

            if (keep_node(id, node, nodes)) {
                values_left_ = values_before;
            } else {
                unreadable.emplace(std::move(id), std::move(node));
            }
        }
        return json::Value(unreadable);
    }

    // Past a limit it builds nothing more, since the document will be refused for that.
    bool keep_node(const std::string& id, const json::Value& node, NodeMap& nodes) {
        Census with_node = census_;
        with_node.count_node(node);
        if (with_node.check()) {
            auto record = node_from_value(node);
            if (!record) return false;
            with_node.count_values(*record);
            nodes.insert_or_assign(nodes.end(), id, *std::move(record));
        }
        census_ = with_node;
        return true;
    }

    Result<Site> build_site(const json::Value& tree) {
        census_.count_page(tree["layout"]);
        census_.count_tables(tree["collections"]);
        TRY(census_.check());

        Site site = TRY(site_from_value(tree));
        site.layout.nodes.merge(layout_nodes_);
        site.pages = std::move(pages_);
        return site;
    }

    Result<Site> wrap_bare_page(const json::Value& tree) {
        census_.count_page(tree);
        TRY(census_.check());

        Page page = TRY(page_from_value(tree));
        page.nodes.merge(bare_nodes_);
        repair_page(page);
        return site_from_page(std::move(page));
    }

    json::Reader reader_;
    std::size_t values_left_ = max_document_values + spare_values;  // for the tree
    Census census_;
    std::vector<SitePage> pages_;
    NodeMap layout_nodes_;
    NodeMap bare_nodes_;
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

    Census census{.nodes = site.pages.size(), .values = site.assets.size() + site.langs.size()};
    census.count_values(site.tokens);
    const auto count_page = [&](const Page& page) {
        census.nodes += page.nodes.size();
        for (const auto& [id, node] : page.nodes) census.entries += node.scene->exhibits.size();
        census.count_values(page);
        return check_page_depth(page);
    };

    TRY(count_page(site.layout));
    for (const SitePage& entry : site.pages) TRY(count_page(entry.page));
    for (const Collection& table : site.collections) {
        census.entries += 1 + table.fields.size() + table.items.size();
        census.count_values(table);
    }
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
