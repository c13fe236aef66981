#include "gallery/sections/collections.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace quenro::gallery {

Field new_field(std::string_view key, std::string_view label, std::string_view kind) {
    return {.key = std::string(key), .label = std::string(label), .kind = std::string(kind)};
}

std::string item_id(std::string_view collection_id, std::size_t position) {
    return fmt::format("{}{}", collection_id.substr(0, 1), position);
}

Item item_from_values(std::string_view collection_id, std::size_t position, std::span<const Field> fields,
                      const ItemValues& values) {
    Item item{{"id", item_id(collection_id, position)}};
    for (std::size_t index = 0; index < std::min(fields.size(), values.size()); ++index) {
        item[fields[index].key] = values[index];
    }
    return item;
}

Collection make_collection(std::string_view id, std::string_view name, std::vector<Field> fields,
                           std::span<const ItemValues> rows) {
    Collection collection{.id = std::string(id), .name = std::string(name), .fields = std::move(fields)};
    for (const ItemValues& values : rows) {
        collection.items.push_back(item_from_values(id, collection.items.size() + 1, collection.fields, values));
    }
    return collection;
}

Item& add_item(Collection& collection) {
    Item& item = collection.items.emplace_back();
    item["id"] = item_id(collection.id, collection.items.size());
    return item;
}

Collection item_collection(std::string_view id, std::string_view name, const std::vector<ItemRow>& rows,
                           std::string_view picture_kind) {
    Collection collection{.id = std::string(id), .name = std::string(name)};
    collection.fields = {
        {.key = "name", .label = "Name", .kind = "text"},
        {.key = "meta", .label = "Above the name", .kind = "text"},
        {.key = "image", .label = "Picture", .kind = "image"},
        {.key = "text", .label = "Words", .kind = "long"},
    };

    for (const ItemRow& row : rows) {
        Item& item = add_item(collection);
        item["name"] = row.name;
        item["meta"] = row.meta;
        item["image"] = placeholder_picture(picture_kind, row.colors);
        item["text"] = row.text;
    }
    return collection;
}

Collection product_collection(std::string_view id, std::string_view name, std::vector<ProductRow> rows) {
    Collection collection{.id = std::string(id), .name = std::string(name)};
    collection.fields = {
        {.key = "name", .label = "Name", .kind = "text"},
        {.key = "price", .label = "Price", .kind = "price"},
        {.key = "image", .label = "Picture", .kind = "image"},
        {.key = "text", .label = "Description", .kind = "long"},
    };

    for (ProductRow& row : rows) {
        Item& item = add_item(collection);
        item["name"] = std::move(row.name);
        item["price"] = std::move(row.price);
        item["image"] = std::move(row.image);
        item["text"] = std::move(row.text);
    }
    return collection;
}

}  // namespace quenro::gallery
