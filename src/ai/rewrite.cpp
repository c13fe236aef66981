/*
 * Shows a site's texts and tables as JSON and later applies an answer to that same site. Both
 * directions share their rules: `for_each_offered_text` settles which texts are shown and may be
 * changed, and `text_field_keys` does so for table columns. The ids are worked out anew when the
 * answer is applied, so pages must not be moved or texts changed in between. Entries that match
 * nothing are passed over one by one.
 */
#include "ai/rewrite.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <ranges>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "ai/trimmed_text.h"
#include "base/text.h"

namespace quenro::ai {
namespace {

// The schema sets no limits, so these bound what an answer can put into a text, a cell or a table.
constexpr size_t max_text_chars = 2000;
constexpr size_t max_table_rows = 12;

// Placeholders must stay as they are, and symbols and bare numbers need no rewriting.
bool has_words_to_rewrite(const Node& node) {
    const auto text = trim(node.text);
    // "$49" and a lone "A" are left out and "Buy" is offered. One placeholder keeps the whole text
    // out, even with words around it.
    return !text.contains("{{") && count_chars(text) >= 2 && std::ranges::any_of(Chars(text), is_alphabetic);
}

// Calls `visit` with each offered text's id and node. `site` may be const or not.
void for_each_offered_text(auto& site, auto visit) {
    const auto visit_page = [&](auto& page, std::string_view prefix) {
        for (auto& [id, node] : page.nodes) {
            if (has_words_to_rewrite(node)) visit(fmt::format("{}:{}", prefix, id), node);
        }
    };

    // The prefix keeps equal node ids apart: "n3" is "L:n3" in the layout and "1:n3" on the second
    // page.
    visit_page(site.layout, "L");
    for (size_t index = 0; index < site.pages.size(); ++index) {
        visit_page(site.pages[index].page, std::to_string(index));
    }
}

json::Value prompt_table(const Collection& table) {
    const auto columns = text_field_keys(table.fields);
    json::Array rows;
    for (const auto& item : table.items) {
        auto& row = rows.emplace_back(json::Object{});
        for (const auto& column : columns) row.set(column, text_at(item, column));
    }
    return json::Object{{"table", table.id}, {"name", table.name}, {"columns", columns}, {"rows", std::move(rows)}};
}

void apply_texts(Site& site, const json::Array& texts) {
    // Filled before any text changes, since a node's own words decide whether it is offered.
    std::unordered_map<std::string, Node*> offered;
    for_each_offered_text(site, [&](std::string id, Node& node) { offered.emplace(std::move(id), &node); });

    for (const auto& entry : texts) {
        const auto node = offered.find(entry["id"].string_or());
        const auto text = entry["text"].as_string().value_or("");
        // Blank text leaves the old words, and of two entries for one id the later wins.
        if (node != offered.end() && !is_blank(text)) node->second->text = first_chars(text, max_text_chars);
    }
}

// The new rows take turns at the old ones' pictures and links.
std::vector<Item> rows_from_answer(const Collection& table, const json::Array& rows) {
    const auto columns = text_field_keys(table.fields);
    // A table with the id "services" gets the rows "s1", "s2" and so on.
    const auto id_prefix = table.id.empty() ? "r" : first_chars(table.id, 1);

    std::vector<Item> items;
    for (const auto& row : rows | std::views::take(max_table_rows)) {
        // With three old rows, the fourth new one starts as a copy of the first, as 3 % 3 is 0.
        // Cells that the answer leaves out keep the copied words. An empty table has nothing to
        // copy and must not reach the division.
        auto item = table.items.empty() ? Item{} : table.items[items.size() % table.items.size()];
        item["id"] = fmt::format("{}{}", id_prefix, items.size() + 1);
        for (const auto& cell : row["cells"].items()) {
            const auto column = std::ranges::find(columns, cell["column"].as_string());
            const auto value = cell["value"].as_string();
            // Only text columns are in `columns`, so a cell can't overwrite a picture or a link.
            if (column != columns.end() && value) item[*column] = first_chars(*value, max_text_chars);
        }
        // The old row's former price says nothing about the new one.
        item["was"] = "";
        items.push_back(std::move(item));
    }
    return items;
}

void apply_tables(Site& site, const json::Array& tables) {
    for (const auto& entry : tables) {
        const auto id = entry["table"].as_string();
        Collection* table = id ? collection_by_id(site, *id) : nullptr;
        const auto& rows = entry["rows"].items();
        // An answer without rows keeps the old ones instead of emptying the table. The new rows
        // are built in full from the old before they replace them.
        if (table != nullptr && !rows.empty()) table->items = rows_from_answer(*table, rows);
    }
}

// From 0 for black to 1 for white; nothing unless the colour is written "#rrggbb".
std::optional<double> lightness(std::string_view colour) {
    if (colour.size() != 7 || !colour.starts_with('#')) return std::nullopt;
    const auto* end = colour.data() + colour.size();
    uint32_t rgb = 0;
    // Parsing stops at the first character that isn't a hex digit, so "#12x456" ends early and is
    // refused.
    if (std::from_chars(colour.data() + 1, end, rgb, 16).ptr != end) return std::nullopt;

    // Each narrowing keeps the lowest byte: "#336699" gives 0x33, 0x66 and 0x99.
    const uint8_t red = rgb >> 16U, green = rgb >> 8U, blue = rgb;
    return 0.2126 * red / 255 + 0.7152 * green / 255 + 0.0722 * blue / 255;
}

void apply_main_colour(Site& site, std::string_view colour) {
    const auto light = lightness(colour);
    // A missing colour arrives as an empty string, so it ends here too and the starter keeps its
    // palette.
    if (!light) return;

    const auto paint = [&](Tokens& theme) {
        theme.colors["primary"] = colour;
        // The text on the main colour has to stand out: "#ffcc00" comes to about 0.78 and gets
        // dark text, "#336699" to about 0.37 and gets white.
        theme.colors["on-primary"] = *light > 0.6 ? "#111111" : "#ffffff";
    };
    // The site, the layout and each page have tokens of their own, so the colour must go into all
    // of them to look the same everywhere.
    paint(site.tokens);
    paint(site.layout.tokens);
    for (auto& site_page : site.pages) paint(site_page.page.tokens);
}

void apply_currency(Site& site, std::string_view currency) {
    auto code = to_upper(currency);
    // "eur" becomes "EUR" and "euro" is refused. The letters are checked as well as the length,
    // because "€" is also three bytes long in UTF-8. Only the form counts, not whether such a
    // currency exists.
    if (code.size() == 3 && std::ranges::all_of(code, is_ascii_upper)) site.currency = std::move(code);
}

}  // namespace

std::vector<std::string> text_field_keys(std::span<const Field> fields) {
    std::vector<std::string> keys;
    for (const auto& field : fields) {
        // A column kept here is both shown to Claude and open to change by its answer, so leaving
        // out a kind shields it in both directions.
        if (!is_one_of(field.kind, {"was", "link", "image"})) keys.push_back(field.key);
    }
    return keys;
}

json::Value offered_texts(const Site& site) {
    json::Array texts;
    for_each_offered_text(site, [&](const std::string& id, const Node& node) {
        texts.emplace_back(json::Object{{"id", id}, {"text", node.text}});
    });
    return texts;
}

json::Value offered_tables(const Site& site) {
    json::Array tables;
    for (const auto& table : site.collections) tables.push_back(prompt_table(table));
    return tables;
}

void apply_rewrite(Site& site, const json::Value& answer) {
    apply_texts(site, answer["texts"].items());
    apply_tables(site, answer["tables"].items());
    apply_main_colour(site, answer["primary"].as_string().value_or(""));
    apply_currency(site, trimmed_text(answer["currency"]));
}

}  // namespace quenro::ai
