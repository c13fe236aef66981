#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "building/point.h"

// The syntax of ASCII DXF. These records are views: the file's text and its list of pairs must outlive them.
namespace quenro::building {

// The group codes that this library reads.
namespace group {
constexpr std::int32_t kind = 0;
constexpr std::int32_t text = 1;
constexpr std::int32_t name = 2;
constexpr std::int32_t more_text = 3;
constexpr std::int32_t layer = 8;
constexpr std::int32_t variable = 9;
constexpr std::int32_t x = 10;
constexpr std::int32_t end_x = 11;
constexpr std::int32_t y = 20;
constexpr std::int32_t end_y = 21;
constexpr std::int32_t radius = 40;
constexpr std::int32_t text_height = 40;
constexpr std::int32_t x_scale = 41;
constexpr std::int32_t y_scale = 42;
constexpr std::int32_t rotation = 50;
constexpr std::int32_t start_angle = 50;
constexpr std::int32_t end_angle = 51;
constexpr std::int32_t flags = 70;
}  // namespace group

struct DxfPair {
    std::int32_t code = 0;
    std::string_view value;  // the whole line without its ending, not trimmed

    // Whether this pair has `wanted_code` and, but for surrounding white space, the value `word`.
    [[nodiscard]] bool is(std::int32_t wanted_code, std::string_view word) const;
};

// Of several pairs with one code, the look-ups see only the first.
struct DxfEntity {
    std::string_view kind;           // "LINE", "BLOCK", ...
    std::span<const DxfPair> pairs;  // up to the next entity

    [[nodiscard]] std::optional<std::string_view> trimmed(std::int32_t code) const;
    // `fallback` when the pair is missing or holds no number.
    [[nodiscard]] double number(std::int32_t code, double fallback = 0) const;
    [[nodiscard]] std::string_view name() const { return trimmed(group::name).value_or(""); }
    [[nodiscard]] Point point() const { return {number(group::x), number(group::y)}; }
};

// Takes the lines of `text` two at a time. Two lines of which the first is no integer are dropped.
std::vector<DxfPair> split_dxf_pairs(std::string_view text);

// Each pair with code 0 opens an entity; pairs before the first are dropped.
std::vector<DxfEntity> split_dxf_entities(std::span<const DxfPair> pairs);

}  // namespace quenro::building
