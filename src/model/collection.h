#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/text_map.h"

namespace quenro {

// A column of a data table.
struct Field {
    std::string key;  // names the value in each item, and the placeholder "{{key}}"
    std::string label;
    std::string kind;  // free text; "price", "was", "options", "stores", "link" and "image" have a meaning

    bool operator==(const Field&) const = default;
};

// A row of a data table. Its "id" entry identifies it within the table; it may lack or add to the table's keys.
using Item = TextMap;

// A site's data table.
struct Collection {
    std::string id;  // what nodes name in `repeat` and `filter`
    std::string name;
    std::vector<Field> fields;
    std::vector<Item> items;

    bool operator==(const Collection&) const = default;
};

// The first field of that kind, or null.
inline const Field* field_of_kind(std::span<const Field> fields, std::string_view kind) {
    const auto field = std::ranges::find(fields, kind, &Field::kind);
    return field == fields.end() ? nullptr : &*field;
}

}  // namespace quenro
