#include "site/repair.h"

#include <algorithm>
#include <map>
#include <ranges>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "base/text.h"
#include "site/assets.h"
#include "site/paths.h"

namespace quenro {
namespace {

void repair_tree(Page& page) {
    repair_page(page);
    for (Node& node : std::views::values(page.nodes)) {
        node.like.clear();
        node.data.clear();
    }
}

// Stock and carts name items by id, so a new id must not be one that any item of the table already has.
void repair_item_ids(Collection& table) {
    std::set<std::string> taken;
    std::vector<Item*> without_id;
    for (Item& item : table.items) {
        const auto id = text_at(item, "id");
        if (id.empty() || !taken.emplace(id).second) without_id.push_back(&item);
    }

    std::size_t number = table.items.size();
    for (Item* item : without_id) {
        std::string& id = (*item)["id"];
        do {
            id = fmt::format("i{}", ++number);
        } while (taken.contains(id));
    }
}

void repair_tables(Site& site) {
    std::size_t number = 0;
    for (Collection& table : site.collections) {
        ++number;
        if (table.id.empty()) table.id = fmt::format("table{}", number);
        repair_item_ids(table);
    }
}

void repair_layout(Page& layout) {
    layout.prefix = layout_prefix;
    repair_tree(layout);
    if (!first_of_kind(layout, Kind::Slot)) add_node(layout, layout.root, Kind::Slot, "page content");
}

// The prefixes and node ids of the pages met so far. Pages are merged by id for output, so none may be shared.
class TakenIds {
public:
    // The page's nodes must stay as they are while this lasts.
    void add(const Page& page) {
        prefixes_.insert(page.prefix);
        // A page's ids nearly all share one stem, and come in order: each then goes at the end of its stem's.
        std::string_view stem;
        std::set<std::string_view>* ids = nullptr;
        for (const std::string& id : std::views::keys(page.nodes)) {
            if (ids == nullptr || stem_of(id) != stem) {
                stem = stem_of(id);
                ids = &ids_by_stem_[stem];
            }
            ids->insert(ids->end(), id);
        }
    }

    bool clashes_with(const Page& page) const {
        return prefixes_.contains(page.prefix) ||
               std::ranges::any_of(std::views::keys(page.nodes), [&](const auto& id) { return has_id(id); });
    }

    // For a prefix from `next_page_prefix`, which is the stem of every id that begins with it.
    bool uses_prefix(std::string_view prefix) const {
        return prefixes_.contains(prefix) || ids_by_stem_.contains(prefix);
    }

private:
    // Up to and including the first "_"; empty when there is none.
    static std::string_view stem_of(std::string_view id) { return id.substr(0, id.find('_') + 1); }

    bool has_id(std::string_view id) const {
        const auto ids = ids_by_stem_.find(stem_of(id));
        return ids != ids_by_stem_.end() && ids->second.contains(id);
    }

    std::set<std::string_view> prefixes_ = {"", "n"};  // those of a page that was never part of a site
    std::map<std::string_view, std::set<std::string_view>> ids_by_stem_;
};

void repair_pages(Site& site) {
    if (site.pages.empty()) add_site_page(site, "Home", "/", new_page("Home", site.width));

    TakenIds taken;
    taken.add(site.layout);
    for (SitePage& entry : site.pages) {
        // Renumbering follows the tree, so the tree must be sound first.
        repair_tree(entry.page);
        if (taken.clashes_with(entry.page)) {
            std::string prefix = next_page_prefix(site);
            while (taken.uses_prefix(prefix)) prefix = next_page_prefix(site);
            reprefix_page(entry.page, prefix);
        }
        taken.add(entry.page);

        if (entry.title.empty()) entry.title = "Page";
    }
    make_paths_unique(site.pages);
}

void repair_languages(Site& site) {
    const auto is_known = [](std::string_view lang) { return is_one_of(lang, {"en", "fa", "zh"}); };
    if (!is_known(site.lang)) site.lang = "en";

    std::erase_if(site.langs, [&](const std::string& lang) { return !is_known(lang) || lang == site.lang; });
    site.langs.erase(std::ranges::unique(site.langs).begin(), site.langs.end());
}

void drop_unused_assets(Site& site) {
    // Finding the used ones walks every node of the site.
    if (site.assets.empty()) return;
    const auto used = collect_asset_names(site);
    std::erase_if(site.assets, [&](const auto& asset) { return !used.contains(asset.first); });
}

}  // namespace

void repair_site(Site& site) {
    repair_tables(site);
    repair_layout(site.layout);
    repair_pages(site);
    if (site.width == 0) site.width = default_page_width;
    repair_languages(site);
    drop_unused_assets(site);
}

}  // namespace quenro
