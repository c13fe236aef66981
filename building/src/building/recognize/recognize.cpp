/*
 * Runs recognition from end to end: items are scaled to millimetres and sorted by use, wall lines
 * become pieces, and pieces become walls with passages. Corners are closed after that, because
 * lengthening a wall at its start also shifts the offsets of openings, which exist only once the
 * pieces are joined. The evidence kept aside at the start then tells doors and windows from
 * passages. Room names bypass these stages and go straight to the floor.
 */
#include "building/recognize/recognize.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "base/text.h"
#include "building/dxf/reader.h"
#include "building/recognize/corners.h"
#include "building/recognize/faces.h"
#include "building/recognize/layer.h"
#include "building/recognize/openings.h"
#include "building/recognize/runs.h"

namespace quenro::building {
namespace {

constexpr std::size_t longest_room_name = 20;  // characters
constexpr double slab_thickness = 120;

// A drawing's items, in millimetres, by the use that recognition has for them.
struct SortedItems {
    std::vector<DxfLine> wall_lines;
    std::vector<Evidence> evidence;
    std::vector<Room> rooms;
};

// The class of each item's layer. A drawing has many items on few layers.
std::vector<LayerClass> classify_items(const DxfDrawing& drawing) {
    std::unordered_map<std::string_view, LayerClass> known;
    std::vector<LayerClass> classes;
    classes.reserve(drawing.items.size());
    for (const DxfItem& item : drawing.items) {
        // The keys are views of the names in `drawing`, which outlives this map. Each distinct
        // name is classified once.
        const auto [entry, is_new] = known.try_emplace(item.layer);
        if (is_new) entry->second = classify_layer(item.layer);
        classes.push_back(entry->second);
    }
    return classes;
}

// Bare numbers are dimensions or levels, and "%" opens the code of a special character such as the diameter sign.
bool is_room_name(std::string_view text) {
    // "3200" fails for want of a letter. "%%c100" does have one, which is why the percent sign
    // needs its own test.
    return count_chars(text) <= longest_room_name && !text.starts_with('%') &&
           std::ranges::any_of(Chars(text), is_alphabetic);
}

SortedItems sort_items(const DxfDrawing& drawing) {
    const double scale = dxf_unit_scale(drawing.units);
    const auto classes = classify_items(drawing);
    // This is settled for the whole drawing: a single item on a wall layer, even a text, stops
    // unnamed layers from supplying walls.
    const bool has_wall_layer = std::ranges::find(classes, LayerClass::WallLayer) != classes.end();
    const auto wall_source = has_wall_layer ? LayerClass::WallLayer : LayerClass::OtherLayer;

    SortedItems sorted;
    for (std::size_t i = 0; i < classes.size(); ++i) {
        const LayerClass layer = classes[i];
        // Texts are skipped here as well, so a title block's words don't become rooms.
        if (layer == LayerClass::IgnoredLayer) continue;

        const DxfShape& shape = drawing.items[i].shape;
        // A shape that is neither a line nor an arc is taken for a text below, where std::get
        // would throw for any further alternative.
        if (const auto* line = std::get_if<DxfLine>(&shape)) {
            const DxfLine scaled{scale * line->a, scale * line->b};
            if (layer == wall_source) sorted.wall_lines.push_back(scaled);
            // Without a wall layer, a line on an unclassified layer goes into both lists, as it
            // may be a wall's face or part of a symbol.
            if (layer != LayerClass::WallLayer) sorted.evidence.push_back({layer, scaled});
        } else if (const auto* arc = std::get_if<DxfArc>(&shape)) {
            // The scale applies to lengths, so the angles pass through unchanged.
            const DxfArc scaled{scale * arc->center, scale * arc->radius, arc->start_angle, arc->end_angle};
            if (layer != LayerClass::WallLayer) sorted.evidence.push_back({layer, scaled});
        } else if (const auto& text = std::get<DxfText>(shape); is_room_name(text.text)) {
            // A label that reads as "nan", or that scaling takes to infinity, has no place on the plan.
            const Point label = scale * text.position;
            if (is_finite(label)) sorted.rooms.push_back({.name = text.text, .label_point = label});
        }
    }
    return sorted;
}

}  // namespace

Building recognize_building(const DxfDrawing& drawing, const RecognizeOptions& options) {
    auto items = sort_items(drawing);
    auto walls = join_pieces(pair_faces(items.wall_lines, options), options);
    close_corners(walls);
    classify_openings(walls, items.evidence);

    Building building;
    building.floors.push_back({.name = "1F",
                               .walls = std::move(walls),
                               .rooms = std::move(items.rooms),
                               .height = options.storey_height,
                               .slab = slab_thickness});
    return building;
}

Building import_dxf(std::string_view text, const RecognizeOptions& options) {
    return recognize_building(read_dxf(text), options);
}

}  // namespace quenro::building
