/*
 * Sorts layer names into classes by the first group of keywords that matches, so the order of the
 * tests is part of the result.
 */
#include "building/recognize/layer.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "base/text.h"

namespace quenro::building {

LayerClass classify_layer(std::string_view name) {
    const std::string upper = to_upper(name);
    const auto mentions = [&](std::initializer_list<std::string_view> keywords) {
        return std::ranges::any_of(keywords, [&](std::string_view keyword) { return upper.contains(keyword); });
    };

    // The order decides overlaps: "WALL_DIM" holds the dimensions of walls, not walls.
    if (mentions({"DIM", "标注", "尺寸", "AXIS", "轴", "HATCH", "填充", "FURN", "家具", "PUB_TEXT", "图框", "TITLE"})) {
        return LayerClass::IgnoredLayer;
    }
    // This name contains both "门" and "窗", so it must be tried before either of them alone.
    if (mentions({"门窗"})) return LayerClass::DoorWindowLayer;
    if (mentions({"WIN", "窗"})) return LayerClass::WindowLayer;
    if (mentions({"DOOR", "门"})) return LayerClass::DoorLayer;
    // Walls come after doors and windows: "WALL_WIN" is a window layer.
    if (mentions({"WALL", "墙", "COLU", "柱"})) return LayerClass::WallLayer;
    return LayerClass::OtherLayer;
}

}  // namespace quenro::building
