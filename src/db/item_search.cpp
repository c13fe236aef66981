#include "db/item_search.h"

#include <string>
#include <vector>

#include "base/text.h"
#include "db/items.h"

namespace quenro {
namespace {

// The index holds runs of three characters, so it can't find anything shorter.
bool is_indexable(std::string_view text) {
    return count_chars(text) >= 3;
}

std::string like_pattern(std::string_view text) {
    return "%" + filter_chars(text, [](char32_t c) { return c != '%' && c != '_'; }) + "%";
}

// SQLite would take a NUL for the end of the expression.
std::string quoted_phrase(std::string_view text) {
    return '"' + filter_chars(text, [](char32_t c) { return c != '"' && c != '\0'; }) + '"';
}

std::string match_expression(std::string_view text) {
    std::vector<std::string> phrases;
    for (const auto word : split_words(text)) {
        if (is_indexable(word)) phrases.push_back(quoted_phrase(word));
    }
    return phrases.empty() ? quoted_phrase(text) : join(phrases, " AND ");
}

}  // namespace

DbResult<json::Array> search_items(DesignerDb& db, const ItemSearch& search) {
    constexpr std::string_view scan = R"(
        SELECT coll AS c, item AS i, data FROM items
        WHERE site = ?1 AND data LIKE ?2 AND (?3 = '' OR coll = ?3) LIMIT 30)";
    // The index finds the site's rows by their run of rowids, without reading other sites' matches.
    constexpr std::string_view look_up = R"(
        SELECT i.coll AS c, i.item AS i, i.data
        FROM items_search f JOIN items i ON i.site = f.site AND i.coll = f.coll AND i.item = f.item
        WHERE items_search MATCH ?2 AND f.rowid BETWEEN ?4 AND ?5 AND f.site = ?1 AND (?3 = '' OR f.coll = ?3)
        LIMIT 30)";

    const auto& [site, collection, text] = search;
    make_index_whole(db, site);
    if (!is_indexable(text)) return db.select(scan, {site, like_pattern(text), collection});
    const auto rows = TRY(search_rows_of(db, site));
    if (!rows) return json::Array{};
    return db.select(look_up, {site, match_expression(text), collection, rows->first, rows->last});
}

}  // namespace quenro
