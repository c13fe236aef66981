/*
 * Turns a building into DXF text by appending lines of group codes and values to one string. The
 * fixed start opens the ENTITIES section, each floor adds its walls, room names and a dimension
 * line, and the fixed end closes the section. Each helper appends whole entities, so their order
 * matters only for the order in the file.
 */
#include "building/dxf/writer.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include <fmt/format.h>

#include "building/interval.h"
#include "building/total_order.h"

namespace quenro::building {
namespace {

// The value 4 for $INSUNITS stands for millimetres, so lengths are written unscaled.
constexpr std::string_view file_start =
    "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
constexpr std::string_view file_end = "0\nENDSEC\n0\nEOF\n";
// The text 10000 states the length of the line that `write_sample_dxf` draws from x 0 to 10000;
// change both together.
constexpr std::string_view dimension_text = "0\nTEXT\n8\nDIM\n10\n5000\n20\n-1100\n40\n250\n1\n10000\n";

void add_line(std::string& dxf, std::string_view layer, Point from, Point to) {
    fmt::format_to(std::back_inserter(dxf), "0\nLINE\n8\n{}\n10\n{:.1f}\n20\n{:.1f}\n11\n{:.1f}\n21\n{:.1f}\n", layer,
                   from.x, from.y, to.x, to.y);
}

// A door standing open at right angles, to the left of `direction`: its leaf and the quarter circle that it sweeps.
void add_door_symbol(std::string& dxf, Point hinge, Point direction, double width) {
    // `direction` must have length 1, or the leaf would not match the arc's radius.
    const Point open = left_of(direction);
    add_line(dxf, "DOOR", hinge, hinge + width * open);
    fmt::format_to(std::back_inserter(dxf),
                   "0\nARC\n8\nDOOR\n10\n{:.1f}\n20\n{:.1f}\n40\n{:.1f}\n50\n{:.2f}\n51\n{:.2f}\n", hinge.x, hinge.y,
                   width, angle_of(direction), angle_of(open));
}

void add_room(std::string& dxf, const Room& room) {
    // A line break would end the value, and the rest of the name would be read as groups.
    std::string name = room.name;
    std::ranges::replace_if(name, [](char byte) { return byte == '\r' || byte == '\n'; }, ' ');
    fmt::format_to(std::back_inserter(dxf), "0\nTEXT\n8\nTEXT\n10\n{:.1f}\n20\n{:.1f}\n40\n250\n1\n{}\n",
                   room.label_point.x, room.label_point.y, name);
}

void add_wall(std::string& dxf, const Wall& wall) {
    const double wall_length = length(wall.end - wall.start);
    // The division below would give NaN coordinates for such a wall.
    if (wall_length == 0) return;

    const Point direction = (wall.end - wall.start) / wall_length;
    const double half = wall.thickness / 2;
    // `along` counts from the wall's start and `left` from its centre line; a negative `left` is
    // on the right.
    const auto at = [&](double along, double left) {
        return wall.start + along * direction + left * left_of(direction);
    };
    const auto add_pair = [&](std::string_view layer, Interval along, double distance) {
        add_line(dxf, layer, at(along.lo, -distance), at(along.hi, -distance));
        add_line(dxf, layer, at(along.lo, distance), at(along.hi, distance));
    };

    // The cursor needs the openings in order along the wall. In a wall of 5000, an opening at 1000
    // with width 900 leaves faces from 0 to 1000 and from 1900 to 5000.
    auto sorted = wall.openings;
    sort_by(sorted, &Opening::offset);
    double cursor = 0;
    for (const Opening& opening : sorted) {
        add_pair("WALL", {cursor, opening.offset}, half);
        cursor = opening.offset + opening.width;
    }
    add_pair("WALL", {cursor, wall_length}, half);

    for (const Opening& opening : wall.openings) {
        const Interval gap{opening.offset, opening.offset + opening.width};
        // Two lines across the wall close its faces at the edges of the gap.
        add_line(dxf, "WALL", at(gap.lo, -half), at(gap.lo, half));
        add_line(dxf, "WALL", at(gap.hi, -half), at(gap.hi, half));
        if (opening.kind == Kind::Window) {
            // In a wall 300 thick, the two lines run 50 to either side of the centre line.
            add_pair("WINDOW", gap, half / 3);
        } else {
            add_door_symbol(dxf, at(gap.lo, half), direction, opening.width);
        }
    }
}

}  // namespace

std::string write_sample_dxf(const Building& building) {
    std::string dxf(file_start);
    for (const Floor& floor : building.floors) {
        for (const Wall& wall : floor.walls) add_wall(dxf, wall);
        for (const Room& room : floor.rooms) add_room(dxf, room);
        add_line(dxf, "DIM", {0, -1200}, {10000, -1200});
        dxf += dimension_text;
    }
    dxf += file_end;
    return dxf;
}

}  // namespace quenro::building
