/*
 * Turns rows of borrowed text into tables whose items own their strings. The two builders with a
 * set field list convert their rows with `item_values` and hand fields and rows to
 * `make_collection`, which checks and numbers the rows through `item_from_values`. Field keys and
 * row keys have to agree, since a stray key stops the program.
 */
#include "gallery/sections/collections.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/log.h"

namespace quenro::gallery {

Field new_field(std::string_view key, std::string_view label, std::string_view kind) {
    return {.key = std::string(key), .label = std::string(label), .kind = std::string(kind)};
}

// A key given twice keeps its last text, as `insert_or_assign` overwrites.
ItemValues item_values(std::initializer_list<ItemValue> values) {
    ItemValues item;
    for (const ItemValue& value : values) item.insert_or_assign(std::string(value.key), std::string(value.text));
    return item;
}

Item item_from_values(std::string_view collection_id, std::size_t position, std::span<const Field> fields,
                      ItemValues values) {
    for (const auto& [key, text] : values) {
        if (std::ranges::find(fields, key, &Field::key) != fields.end()) continue;
        log_failure("the table \"{}\" has no field \"{}\"", collection_id, key);
        std::abort();
    }
    // Set after the check, which would refuse "id" in a table without such a field. The prefix is
    // the first byte of the collection's id, so "dishes" and "drinks" both count from "d1": ids
    // are unique within one table, not across tables.
    values.insert_or_assign("id", fmt::format("{}{}", collection_id.substr(0, 1), position));
    return values;
}

Collection make_collection(std::string_view id, std::string_view name, std::vector<Field> fields,
                           std::span<const ItemValues> rows) {
    Collection collection{.id = std::string(id), .name = std::string(name), .fields = std::move(fields)};
    for (const ItemValues& values : rows) {
        // The size is read before the push, so the first row gets position 1, and moving a row
        // changes its id. Keys are checked against `collection.fields` because `fields` has been
        // moved from.
        collection.items.push_back(item_from_values(id, collection.items.size() + 1, collection.fields, values));
    }
    return collection;
}

Collection item_collection(std::string_view id, std::string_view name, const std::vector<ItemRow>& rows,
                           std::string_view picture_kind) {
    std::vector<Field> fields = {
        {.key = "name", .label = "Name", .kind = "text"},
        {.key = "meta", .label = "Above the name", .kind = "text"},
        {.key = "image", .label = "Picture", .kind = "image"},
        {.key = "text", .label = "Words", .kind = "long"},
    };

    std::vector<ItemValues> values;
    values.reserve(rows.size());
    for (const ItemRow& row : rows) {
        // The views in this list need to last just until `item_values` returns, since it copies
        // them into strings.
        values.push_back(item_values({{"name", row.name},
                                      {"meta", row.meta},
                                      {"image", placeholder_picture(picture_kind, row.colors)},
                                      {"text", row.text}}));
    }
    return make_collection(id, name, std::move(fields), values);
}

Collection product_collection(std::string_view id, std::string_view name, const std::vector<ProductRow>& rows) {
    std::vector<Field> fields = {
        {.key = "name", .label = "Name", .kind = "text"},
        {.key = "price", .label = "Price", .kind = "price"},
        {.key = "image", .label = "Picture", .kind = "image"},
        {.key = "text", .label = "Description", .kind = "long"},
    };

    std::vector<ItemValues> values;
    values.reserve(rows.size());
    for (const ProductRow& row : rows) {
        values.push_back(
            item_values({{"name", row.name}, {"price", row.price}, {"image", row.image}, {"text", row.text}}));
    }
    return make_collection(id, name, std::move(fields), values);
}

std::string item_href(std::string_view path) {
    // A plain literal, not a format string, so both pairs of braces stay: "/dish" gives
    // "/dish?item={{id}}".
    return std::string(path) + "?item={{id}}";
}

}  // namespace quenro::gallery
