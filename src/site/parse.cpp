#include "site/parse.h"

#include <algorithm>
#include <bitset>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "json/form.h"
#include "json/reader.h"
#include "json/value.h"
#include "model/model_json.h"
#include "site/repair.h"
#include "site/site_forms.h"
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

// For the members that every site, page and node has, which `max_document_values` doesn't count.
constexpr std::size_t spare_values = 1000;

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

    void count_tables(const std::vector<Collection>& tables) {
        for (const Collection& table : tables) entries += 1 + table.fields.size() + table.items.size();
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

// The keys of a record that one object has given so far.
template <class T>
class GivenKeys {
public:
    static constexpr const auto& form = json::json_form<T>;
    static constexpr std::size_t none = form.size;

    static constexpr std::size_t index_of(std::string_view key) { return form.field_index(key); }

    // The key's field, or `none`. Fails for a key given before in the object.
    Result<std::size_t> take(std::string_view key) {
        const std::size_t index = index_of(key);
        if (index == none) return none;
        if (given_[index]) return fail(json::duplicate_field(key));
        given_.set(index);
        return index;
    }

    bool has(std::size_t index) const { return given_[index]; }

    // Reads the value of a field by the table.
    static Result<void> read(json::Reader& reader, std::size_t index, T& out) {
        return form.with_key(index, [&](const auto& each) { return each.read(reader, out); });
    }

private:
    std::bitset<form.size> given_;
};

using SiteKeys = GivenKeys<Site>;
using EntryKeys = GivenKeys<SitePage>;
using PageKeys = GivenKeys<Page>;

constexpr std::size_t site_layout = SiteKeys::index_of("layout");
constexpr std::size_t site_pages = SiteKeys::index_of("pages");
constexpr std::size_t entry_page_key = EntryKeys::index_of("page");
constexpr std::size_t page_nodes_key = PageKeys::index_of("nodes");

// What a document's records may take before the direct reader leaves it to the tree reader, which counts records
// before it builds them. The largest documents that the limits let through take about half of it.
constexpr std::size_t most_record_bytes = std::size_t{512} << 20;
constexpr std::size_t node_bytes = sizeof(NodeMap::value_type) + (4 * sizeof(void*));

// Whether a page's nodes are read on their own, or within a page entry that is counted as a whole.
enum class Nesting : std::uint8_t { Alone, InEntry };

// Reads a document straight from its text into records, with no tree in between. It reads only what it can be sure
// that `DocumentReader` reads to the same site, and gives up on all else: any fault, a record's key given twice (of
// which the tree keeps only the later), a site, page entry or page in the array form, and a document that comes near
// a limit. `DocumentReader` then reads the text again, and its order of checks decides which fault is reported.
class DirectReader {
public:
    explicit DirectReader(std::string_view text) : reader_(text) {
        reader_.check_skipped_values();
        reader_.limit_records(most_record_bytes);
    }

    // A failure's message means nothing.
    Result<Site> read() {
        Site site;
        Page page;  // what a bare page holds besides the keys that it shares with a site
        SiteKeys site_keys;
        PageKeys page_keys;
        TRY(read_members([&](std::string_view key) -> Result<void> {
            const std::size_t of_site = TRY(site_keys.take(key));
            const std::size_t of_page = TRY(page_keys.take(key));
            if (of_site == site_pages) return read_entries(site.pages);
            if (of_site == site_layout) return read_page(site.layout, Nesting::Alone);
            if (of_page == page_nodes_key) return read_nodes(page.nodes, Nesting::Alone);
            if (of_site != SiteKeys::none) return SiteKeys::read(reader_, of_site, site);
            if (of_page != PageKeys::none) return PageKeys::read(reader_, of_page, page);
            return reader_.skip_value();
        }));
        TRY(reader_.finish());
        TRY(check_tree_values());

        if (site_keys.has(site_pages)) {
            census_.count_tables(site.collections);
            TRY(census_.check());
            return site;
        }
        TRY(census_.check());
        page.name = std::move(site.name);
        page.width = site.width;
        page.tokens = std::move(site.tokens);
        repair_page(page);
        return site_from_page(std::move(page));
    }

private:
    // The object's members, each read or skipped by `read_member`. Counts them as `DocumentReader` does.
    Result<void> read_members(const auto& read_member) {
        TRY(reader_.begin_object());
        std::size_t count = 0;
        while (const auto key = TRY(reader_.next_key())) {
            if (++count > max_document_values) return fail("too many values");
            TRY(read_member(*key));
        }
        return {};
    }

    Result<void> read_entries(std::vector<SitePage>& entries) {
        TRY(reader_.begin_array());
        while (TRY(reader_.next_element())) {
            ++census_.nodes;
            TRY(census_.check());
            const std::size_t values_before = reader_.values_read();
            TRY(json::make_room(reader_, entries));
            SitePage& entry = entries.emplace_back();

            EntryKeys keys;
            TRY(read_members([&](std::string_view key) -> Result<void> {
                const std::size_t index = TRY(keys.take(key));
                if (index == entry_page_key) return read_page(entry.page, Nesting::InEntry);
                if (index != EntryKeys::none) return EntryKeys::read(reader_, index, entry);
                return reader_.skip_value();
            }));
            census_.count_values(entry.page.tokens);
            TRY(census_.check());
            count_apart(reader_.values_read() - values_before);
        }
        return {};
    }

    Result<void> read_page(Page& page, Nesting nesting) {
        PageKeys keys;
        return read_members([&](std::string_view key) -> Result<void> {
            const std::size_t index = TRY(keys.take(key));
            if (index == page_nodes_key) return read_nodes(page.nodes, nesting);
            if (index != PageKeys::none) return PageKeys::read(reader_, index, page);
            return reader_.skip_value();
        });
    }

    // Of a node given twice, the later stays, but both count.
    Result<void> read_nodes(NodeMap& nodes, Nesting nesting) {
        TRY(reader_.begin_object());
        while (const auto key = TRY(reader_.next_key())) {
            ++census_.nodes;
            TRY(census_.check());
            TRY(reader_.spend(node_bytes));
            const std::size_t values_before = reader_.values_read();

            const std::size_t count = nodes.size();
            const auto place = nodes.try_emplace(nodes.end(), std::string(*key));
            if (nodes.size() == count) place->second = Node{};
            Node& node = place->second;
            TRY(read_node_into(reader_, node));

            census_.entries += node.scene->exhibits.size();
            census_.count_values(node);
            TRY(census_.check());
            if (nesting == Nesting::Alone) count_apart(reader_.values_read() - values_before);
        }
        return {};
    }

    // `DocumentReader` keeps in its tree all but nodes and page entries, each of which it holds only while it reads it.
    void count_apart(std::size_t values) {
        values_apart_ += values;
        most_values_apart_ = std::max(most_values_apart_, values);
    }

    // Fails where the tree could have held more values than `DocumentReader` allows at some moment.
    Result<void> check_tree_values() const {
        const std::size_t most_held = reader_.values_read() - values_apart_ + most_values_apart_;
        if (most_held > max_document_values + spare_values) return fail("too many values");
        return {};
    }

    json::Reader reader_;
    Census census_;
    std::size_t values_apart_ = 0;
    std::size_t most_values_apart_ = 0;
};

}  // namespace

std::optional<Site> read_site_directly(std::string_view text) {
    auto site = DirectReader(text).read();
    if (!site) return std::nullopt;
    return *std::move(site);
}

Result<Site> read_site_through_tree(std::string_view text) {
    return DocumentReader(text).read();
}

Result<Site> read_site_document(std::string_view text) {
    {
        auto site = read_site_directly(text);
        if (site) return *std::move(site);
    }
    return read_site_through_tree(text);
}

Result<Site> parse_site(std::string_view text) {
    Site site = TRY(read_site_document(text));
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
    census.count_tables(site.collections);
    for (const Collection& table : site.collections) census.count_values(table);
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
