#pragma once

// The data tables of starters. A collection's id must begin with an ASCII letter, from which its items' ids are made.

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gallery/placeholder_picture.h"
#include "model/collection.h"

namespace quenro::gallery {

struct ItemRow {
    std::string_view name;
    std::string_view meta;  // the line above the name: a category, a role, a date
    PictureColors colors;
    std::string_view text;
};

struct ProductRow {
    std::string name;
    std::string price;
    std::string image;
    std::string text;
};

Field new_field(std::string_view key, std::string_view label, std::string_view kind);

// One of an item's values, under the key of its field.
struct ItemValue {
    std::string_view key;
    std::string_view text;
};

// An item's values by field key, without its id.
using ItemValues = Item;

// Copies the texts.
ItemValues item_values(std::initializer_list<ItemValue> values);

// The item at `position`, counted from 1: the second of "dishes" has the id "d2". A field without a value gets no
// entry. A value whose key names none of `fields` is a mistake in the building code, and stops the program.
Item item_from_values(std::string_view collection_id, std::size_t position, std::span<const Field> fields,
                      ItemValues values);

// A table of any shape, with one item for each row.
Collection make_collection(std::string_view id, std::string_view name, std::vector<Field> fields,
                           std::span<const ItemValues> rows);

// A table with the fields "name", "meta", "image" and "text", which `list_section` shows.
Collection item_collection(std::string_view id, std::string_view name, const std::vector<ItemRow>& rows,
                           std::string_view picture_kind);

// A table with the fields "name", "price", "image" and "text".
Collection product_collection(std::string_view id, std::string_view name, const std::vector<ProductRow>& rows);

// The link from a repeated card to its own item on the detail page at `path`.
std::string item_href(std::string_view path);

}  // namespace quenro::gallery
