#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "building/dxf/drawing.h"
#include "building/dxf/entity.h"

namespace quenro::building {

struct DxfBlock {
    std::string_view name;
    Point base;
    std::vector<DxfEntity> entities;
};

using DxfBlocks = std::unordered_map<std::string_view, DxfBlock>;

// Where a list of entities is drawn. The default is the drawing itself; each block reference wraps its surroundings.
struct DxfPlacement {
    std::function<Point(Point)> transform = std::identity{};
    std::optional<std::string_view> inherited_layer;  // replaces layer "0"
    unsigned depth = 0;
};

constexpr unsigned max_block_depth = 8;
constexpr std::size_t max_visited_entities = 5'000'000;  // a polyline's vertices count one each
constexpr std::size_t max_visited_bytes = 256 << 20;     // of values read and layer names copied

// Appends what `entities` draw to `items`, expanding block references. Unknown kinds and unknown blocks draw nothing.
// Blocks that place each other multiply, so decoding stops at the limits above, keeping what it has read.
void decode_dxf_entity(std::span<const DxfEntity> entities, const DxfBlocks& blocks, const DxfPlacement& placement,
                       std::vector<DxfItem>& items);

}  // namespace quenro::building
