#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "model/collection.h"
#include "site/growth_budget.h"

namespace quenro {

// "{{" + name + "}}".
std::string placeholder(std::string_view name);

// Puts one item's values into the texts of a card. It refers to its arguments, and fails when the budget runs out.
class ItemFiller {
public:
    ItemFiller(const Collection& table, const Item& item, GrowthBudget& budget);

    // Replaces each field's placeholder in field order, then "{{save}}", then "{{id}}"; other names stay.
    // Each replacement works on the result of the last, so a value may use the placeholders of later fields.
    Result<void> fill_placeholders(std::string& text) const;

    // Whether the text has placeholders and none of them has anything to show.
    Result<bool> placeholders_blank(std::string_view text) const;

private:
    const Collection& table_;
    const Item& item_;
    GrowthBudget& budget_;
    std::string saving_;
};

}  // namespace quenro
