/*
 * Turns the entities of a drawing into a flat list of lines, texts and arcs, each with its layer
 * and placed in the coordinates of the whole drawing. `Decoder` walks a list from front to back
 * and picks a reader by the entity's kind. A block reference starts the same walk on the block's
 * entities, with a placement that wraps the outer one. These nested walks append to one output
 * list and spend the same two budgets.
 */
#include "building/dxf/decoder.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "base/number.h"
#include "base/text.h"
#include "building/work_budget.h"

namespace quenro::building {
namespace {

constexpr std::string_view default_layer = "0";

// An entity without a layer counts as being on "0", and "0" gives way to the layer of the
// surrounding block reference. In a block placed on WALLS, an entity on "0" lands on WALLS and one
// on DOORS stays there.
std::string_view layer_of(const DxfEntity& entity, const DxfPlacement& placement) {
    const auto layer = entity.trimmed(group::layer).value_or(default_layer);
    return layer == default_layer ? placement.inherited_layer.value_or(layer) : layer;
}

std::size_t bytes_of(const DxfEntity& entity) {
    std::size_t bytes = entity.pairs.size();
    for (const DxfPair& pair : entity.pairs) bytes += pair.value.size();
    return bytes;
}

// `{\H2.5;Room\P12}` becomes `Room 12`: the braces go, `\H` is skipped up to its semicolon and
// `\P` turns into a space.
std::string strip_formatting(std::string_view text) {
    constexpr std::string_view codes_with_argument = "ACFHQTWf";

    std::string plain;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '{' || text[at] == '}') continue;
        if (text[at] != '\\') {
            plain += text[at];
            continue;
        }

        if (++at == text.size()) break;
        if (codes_with_argument.contains(text[at])) {
            at = std::min(text.find(';', at), text.size());
        } else {
            plain += text[at] == 'P' ? ' ' : text[at];
        }
    }
    return plain;
}

DxfLine read_line(const DxfEntity& entity, const DxfPlacement& placement) {
    const Point end{entity.number(group::end_x), entity.number(group::end_y)};
    return {.a = placement.transform(entity.point()), .b = placement.transform(end)};
}

DxfText read_text(const DxfEntity& entity, const DxfPlacement& placement) {
    std::string text;
    for (const DxfPair& pair : entity.pairs) {
        if (pair.code == group::text || pair.code == group::more_text) text += pair.value;
    }
    // Stripped only after the pieces are joined, since a code may be split between two pairs.
    if (entity.kind == "MTEXT") text = strip_formatting(text);

    return {.text = std::string(trim(text)),
            .position = placement.transform(entity.point()),
            .height = entity.number(group::text_height)};
}

// The radius and the angles are measured after the transform, which may have scaled and turned them.
DxfArc read_arc(const DxfEntity& entity, const DxfPlacement& placement) {
    const Point own_center = entity.point();
    const Point center = placement.transform(own_center);
    const double radius = entity.number(group::radius);
    // The vector from the transformed center to a transformed point on the circle; the subtraction
    // cancels any shift. With a scale of 2 and a turn of 30 degrees, a radius of 10 from 0 to 90
    // degrees becomes 20, from 30 to 120.
    const auto spoke = [&](double degrees) {
        return placement.transform(own_center + radius * direction_at(degrees)) - center;
    };

    const bool full = entity.kind == "CIRCLE";
    const Point start = spoke(full ? 0 : entity.number(group::start_angle));
    return {.center = center,
            .radius = length(start),
            .start_angle = angle_of(start),
            .end_angle = full ? angle_of(start) + 360 : angle_of(spoke(entity.number(group::end_angle)))};
}

// The vertices that a light-weight polyline holds in its own pairs.
std::vector<Point> own_vertices(const DxfEntity& polyline) {
    std::vector<double> xs;
    std::vector<double> ys;
    for (const DxfPair& pair : polyline.pairs) {
        if (pair.code != group::x && pair.code != group::y) continue;
        if (const auto number = parse_double(trim(pair.value))) (pair.code == group::x ? xs : ys).push_back(*number);
    }

    std::vector<Point> vertices(std::min(xs.size(), ys.size()));
    for (std::size_t i = 0; i < vertices.size(); ++i) vertices[i] = {xs[i], ys[i]};
    return vertices;
}

bool is_closed(const DxfEntity& polyline) {
    // Only the lowest bit means closed, so 129 is closed and 128 is not. The cast saturates
    // because the number comes from the drawing and may not fit an integer.
    return (saturating_cast<std::int64_t>(polyline.number(group::flags)) & 1) != 0;
}

class Decoder {
public:
    Decoder(const DxfBlocks& blocks, std::vector<DxfItem>& items) : blocks_(blocks), items_(items) {}

    void decode(std::span<const DxfEntity> entities, const DxfPlacement& placement) {
        while (!entities.empty() && visit(entities.front())) {
            const DxfEntity& entity = entities.front();
            const auto layer = layer_of(entity, placement);
            // Stepped past before the kinds are told apart, so that `take_vertices` begins at the
            // entity after the POLYLINE.
            entities = entities.subspan(1);

            if (entity.kind == "LINE") {
                add(layer, read_line(entity, placement));
            } else if (entity.kind == "TEXT" || entity.kind == "MTEXT") {
                add(layer, read_text(entity, placement));
            } else if (entity.kind == "CIRCLE" || entity.kind == "ARC") {
                add(layer, read_arc(entity, placement));
            } else if (entity.kind == "POLYLINE") {
                add_polyline(entity, take_vertices(entities), placement);
            } else if (entity.kind == "LWPOLYLINE") {
                const auto vertices = own_vertices(entity);
                if (entity_budget_.spend(vertices.size())) add_polyline(entity, vertices, placement);
            } else if (entity.kind == "INSERT") {
                add_block(entity, placement);
            }
        }
    }

private:
    bool visit(const DxfEntity& entity) { return entity_budget_.spend() && byte_budget_.spend(bytes_of(entity)); }

    void add(std::string_view layer, DxfShape shape) {
        // Each item owns a copy of the layer's name, and one entity can make many items: 10,000
        // vertices on a layer with a 1,000-byte name copy nearly 10 MB.
        if (byte_budget_.spend(layer.size()))
            items_.push_back({.layer = std::string(layer), .shape = std::move(shape)});
    }

    // Takes the vertex entities off the front of `entities`.
    std::vector<Point> take_vertices(std::span<const DxfEntity>& entities) {
        std::vector<Point> vertices;
        while (!entities.empty() && entities.front().kind == "VERTEX" && visit(entities.front())) {
            vertices.push_back(entities.front().point());
            entities = entities.subspan(1);
        }
        return vertices;
    }

    // Bulges are ignored: curved segments come out straight.
    void add_polyline(const DxfEntity& polyline, std::vector<Point> vertices, const DxfPlacement& placement) {
        // Two vertices aren't closed, as that would draw the same line twice. Four closed ones
        // become five points and so four lines.
        if (vertices.size() > 2 && is_closed(polyline)) vertices.push_back(vertices.front());
        for (Point& vertex : vertices) vertex = placement.transform(vertex);

        const auto layer = layer_of(polyline, placement);
        for (std::size_t i = 1; i < vertices.size(); ++i) add(layer, DxfLine{vertices[i - 1], vertices[i]});
    }

    void add_block(const DxfEntity& reference, const DxfPlacement& outer) {
        const auto found = blocks_.find(reference.name());
        // The drawing itself is at depth 0, and a reference met at depth 8 is not expanded. This
        // ends a block that places itself.
        if (found == blocks_.end() || outer.depth >= max_block_depth) return;

        const DxfBlock& block = found->second;
        const Point position = reference.point();
        const Point scale{reference.number(group::x_scale, 1), reference.number(group::y_scale, 1)};
        const Point x_axis = direction_at(reference.number(group::rotation));
        const auto transform = [&](Point point) {
            // With a base of (10, 0), a position of (100, 50), a scale of 2 and a turn of 90
            // degrees, the point (13, 0) is (3, 0) from the base and lands on (100, 56). The outer
            // transform comes last.
            const Point local = point - block.base;
            return outer.transform(position + (scale.x * local.x * x_axis + scale.y * local.y * left_of(x_axis)));
        };

        // `std::cref` spares a copy of the lambda, which lives only until this call returns, so
        // the placement must not be kept longer. A reference on layer "0" passes on the layer that
        // it inherited itself.
        decode(block.entities, {.transform = std::cref(transform),
                                .inherited_layer = layer_of(reference, outer),
                                .depth = outer.depth + 1});
    }

    const DxfBlocks& blocks_;
    std::vector<DxfItem>& items_;
    WorkBudget entity_budget_{max_visited_entities};
    WorkBudget byte_budget_{max_visited_bytes};
};

}  // namespace

void decode_dxf_entity(std::span<const DxfEntity> entities, const DxfBlocks& blocks, const DxfPlacement& placement,
                       std::vector<DxfItem>& items) {
    Decoder(blocks, items).decode(entities, placement);
}

}  // namespace quenro::building
