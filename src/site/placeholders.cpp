/*
 * Fills the "{{key}}" marks in a card's texts with one item's values, and tells whether a text
 * would show nothing for that item. The saving is worked out once, when the filler is built, and
 * both methods read it. Searches, replacements and finished texts are charged to the caller's
 * budget.
 */
#include "site/placeholders.h"

#include "base/text.h"
#include "site/prices.h"

namespace quenro {
namespace {

constexpr std::string_view opening = "{{";
constexpr std::string_view closing = "}}";

}  // namespace

std::string placeholder(std::string_view name) {
    return std::string(opening).append(name).append(closing);
}

ItemFiller::ItemFiller(const Collection& table, const Item& item, GrowthBudget& budget)
    : table_(table), item_(item), budget_(budget), saving_(saving_text(table.fields, item)) {}

Result<void> ItemFiller::fill_placeholders(std::string& text) const {
    if (!text.contains(opening)) return {};

    for (const Field& field : table_.fields) {
        const std::string mark = placeholder(field.key);
        if (!TRY(budget_.holds(text, mark))) continue;

        const auto value = text_at(item_, field.key);
        TRY(budget_.spend_work(value.size()));
        const bool is_price = field.kind == "price" || field.kind == "was";
        text = TRY(budget_.replace(text, mark, is_price ? format_price(value) : value));
        // Once no opening is left, the other fields, the saving and the id have nothing to
        // replace. The finished text is paid for here as on the last line.
        if (!text.contains(opening)) return budget_.spend_text(text.size());
    }
    text = TRY(budget_.replace(text, placeholder("save"), saving_));
    text = TRY(budget_.replace(text, placeholder("id"), text_at(item_, "id")));
    return budget_.spend_text(text.size());
}

Result<bool> ItemFiller::placeholders_blank(std::string_view text) const {
    bool has_placeholder = false;
    while (const auto opened = split_first(text, opening)) {
        const auto closed = split_first(opened->after, closing);
        // An opening that is never closed is plain text, so the marks before it decide.
        if (!closed) break;

        const std::string_view name = closed->before;
        const std::string_view value = name == "save" ? saving_ : text_at(item_, name);
        // "{{id}}" counts as content even when its value is blank.
        if (name == "id" || !is_blank(value)) return false;

        TRY(budget_.spend_work(value.size()));
        has_placeholder = true;
        text = closed->after;
    }
    return has_placeholder;
}

}  // namespace quenro
