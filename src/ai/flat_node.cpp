/*
 * Turns a page node into a flat JSON object and back. Reading is lenient: each member goes through
 * a small reader that replaces what it can't use with a default, so a node always comes out. The
 * way back isn't exact: the id and the parent are written but not read, and a picture's source
 * isn't written. Both directions must use the same member names.
 */
#include "ai/flat_node.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ai/trimmed_text.h"
#include "base/number.h"
#include "base/text.h"

namespace quenro::ai {
namespace {

constexpr uint8_t lowest_heading_level = 6;
constexpr float largest_line_height_ratio = 4;
constexpr double smallest_crop_side = 4;

// JSON has no infinity, so a page that held one couldn't be saved.
float finite_or_zero(float number) {
    return std::isfinite(number) ? number : 0;
}

float non_negative(const json::Value& member) {
    // The order of the arguments matters: if the number were NaN, std::max would return its first
    // argument, 0.
    return static_cast<float>(std::max(0.0, member.f64_or()));
}

float read_length(const json::Value& member) {
    // Checked after narrowing, because a finite double such as 1e300 is too large for a float.
    return finite_or_zero(non_negative(member));
}

template <class Integer>
Integer read_count(const json::Value& member) {
    return saturating_cast<Integer>(non_negative(member));
}

// Empty means to fit the content.
std::string read_size(const json::Value& member) {
    auto size = trimmed_text(member);
    if (is_one_of(size, {"0", "0px", "auto"})) size.clear();
    return size;
}

// The CSS shorthand. Pieces that aren't numbers of pixels are skipped.
Padding read_padding(std::string_view shorthand) {
    // A skipped piece leaves no gap: "8px auto" holds one number and gives 8 on all four sides,
    // and "8px 16" gives 8, 16, 8, 16. With no number, or more than four, there is no padding.
    std::vector<float> sides;
    for (auto piece : split_any(shorthand, " ,")) {
        while (const auto bare = strip_suffix(piece, "px")) piece = *bare;
        // Text such as "inf" may parse as a float, so being a number isn't enough.
        if (const auto side = parse_float(piece); side && std::isfinite(*side)) sides.push_back(*side);
    }

    switch (sides.size()) {
        case 1: return {sides[0], sides[0], sides[0], sides[0]};
        case 2: return {sides[0], sides[1], sides[0], sides[1]};
        case 3: return {sides[0], sides[1], sides[2], sides[1]};
        case 4: return {sides[0], sides[1], sides[2], sides[3]};
        default: return {};
    }
}

std::string write_padding(const Padding& padding) {
    // The empty text reads back as no padding, and the four numbers written otherwise read back
    // side by side.
    if (padding == Padding{}) return "";

    std::vector<std::string> sides;
    for (const float side : padding) sides.push_back(format_shortest(side));
    return join(sides, " ");
}

// A line height too large to be a multiple of the font size is meant as pixels.
float line_height_ratio(float line_height, float font_size) {
    // A ratio of 1.5 stays, and 24 with a font size of 16 becomes 1.5 too. Without a font size
    // there is nothing to divide by, so 24 stays 24. A tiny font size can make the quotient
    // infinite, which ends as 0.
    if (line_height <= largest_line_height_ratio || font_size == 0) return line_height;
    return finite_or_zero(std::round(line_height / font_size * 100) / 100);
}

// The rectangle of the screenshot from which the editor cuts the picture.
std::string crop_source(const json::Value& crop) {
    // Items that aren't numbers are passed over, and what remains must be exactly four: x, y,
    // width and height.
    std::vector<double> numbers;
    for (const auto& item : crop.items()) {
        if (const auto number = item.as_f64()) numbers.push_back(*number);
    }
    if (numbers.size() != 4) return "";

    const double x = numbers[0], y = numbers[1], width = numbers[2], height = numbers[3];
    // The sides are checked before rounding, so 3.9 is refused although it would round to 4. A
    // crop of 10.4, 0, 99.6, 50 becomes "crop:10,0,100,50".
    if (x < 0 || y < 0 || width < smallest_crop_side || height < smallest_crop_side) return "";

    // Without `abs`, -0.0 would keep its sign.
    const auto whole = [](double number) { return format_shortest(std::round(std::abs(number))); };
    return fmt::format("crop:{},{},{},{}", whole(x), whole(y), whole(width), whole(height));
}

Kind read_kind(const json::Value& member) {
    // A missing or unknown kind becomes a box, and so does a slot, so a node read here is never a
    // slot.
    const auto kind = kind_from_str(trimmed_text(member)).value_or(Kind::Box);
    return kind == Kind::Slot ? Kind::Box : kind;
}

Layout read_layout(const json::Value& flat, Kind kind) {
    // Other kinds lose their direction, but keep the gap, the padding and the rest.
    const bool is_container = kind == Kind::Box || kind == Kind::Button || kind == Kind::Link;
    return {
        .direction = is_container ? trimmed_text(flat["direction"]) : "",
        .gap = read_length(flat["gap"]),
        .padding = read_padding(trimmed_text(flat["padding"])),
        .align = trimmed_text(flat["align"]),
        .justify = trimmed_text(flat["justify"]),
        .wrap = flat["wrap"].bool_or(),
        .columns = read_count<uint32_t>(flat["columns"]),
    };
}

Style read_style(const json::Value& flat) {
    // Read ahead of the rest, because the line height may have to be divided by it.
    const float font_size = read_length(flat["font_size"]);
    return {
        .width = read_size(flat["width"]),
        .height = read_size(flat["height"]),
        .max_width = read_size(flat["max_width"]),
        .bg = trimmed_text(flat["bg"]),
        .color = trimmed_text(flat["color"]),
        .font_size = font_size,
        .font_weight = read_count<uint16_t>(flat["font_weight"]),
        .line_height = line_height_ratio(read_length(flat["line_height"]), font_size),
        .text_align = trimmed_text(flat["text_align"]),
        .radius = read_length(flat["radius"]),
        .border = trimmed_text(flat["border"]),
        .shadow = trimmed_text(flat["shadow"]),
        .center = flat["center"].bool_or(),
    };
}

}  // namespace

// The parent's id comes from the caller. Each member is written even when it is empty, so the
// objects all have the same shape. The crop is always an empty list, which reads back as no
// picture.
json::Value node_to_flat(const Node& node, std::string_view parent_id) {
    const Layout& layout = node.layout;
    const Style& style = node.style;
    return json::Object{
        {"id", node.id},
        {"parent", parent_id},
        {"kind", kind_name(node.kind)},
        {"name", node.name},
        {"text", node.text},
        {"level", node.level},
        {"component", node.component},
        {"direction", layout.direction},
        {"columns", layout.columns},
        {"gap", layout.gap},
        {"padding", write_padding(layout.padding)},
        {"align", layout.align},
        {"justify", layout.justify},
        {"wrap", layout.wrap},
        {"width", style.width},
        {"height", style.height},
        {"max_width", style.max_width},
        {"center", style.center},
        {"bg", style.bg},
        {"color", style.color},
        {"font_size", style.font_size},
        {"font_weight", style.font_weight},
        {"line_height", style.line_height},
        {"text_align", style.text_align},
        {"radius", style.radius},
        {"border", style.border},
        {"shadow", style.shadow},
        {"crop", json::Array{}},
    };
}

Node node_from_flat(const json::Value& flat) {
    const Kind kind = read_kind(flat["kind"]);
    // The text keeps its white space, unlike the name. A level of 0, as when it is missing,
    // becomes 1, and 9 becomes 6. A crop counts for images alone.
    return {
        .kind = kind,
        .name = trimmed_text(flat["name"]),
        .text = flat["text"].string_or(),
        .src = kind == Kind::Image ? crop_source(flat["crop"]) : "",
        .level = std::clamp<uint8_t>(read_count<uint8_t>(flat["level"]), 1, lowest_heading_level),
        .component = trimmed_text(flat["component"]),
        .layout = read_layout(flat, kind),
        .style = read_style(flat),
    };
}

}  // namespace quenro::ai
