/*
 * Describes a small flat by hand in millimetres, as a finished building with its kinds of openings
 * already set, so nothing here passes through recognition.
 */
#include "building/sample.h"

#include <vector>

namespace quenro::building {
namespace {

constexpr double outer = 240;
constexpr double inner = 120;

Opening door(double offset, double width) {
    return {.offset = offset, .width = width, .sill = 0, .head = 2100, .kind = Kind::Door};
}

Opening window(double offset, double width) {
    return {.offset = offset, .width = width, .sill = 900, .head = 2100, .kind = Kind::Window};
}

// The outer walls run counter-clockwise from the origin, each starting where the last one ended.
// Offsets count from a wall's start, so on the top wall, drawn from right to left, the door at
// 6900 spans x from 3100 down to 2100.
std::vector<Wall> sample_walls() {
    return {
        {.start = {0, 0}, .end = {10000, 0}, .thickness = outer, .openings = {window(1200, 1800), window(6500, 1500)}},
        {.start = {10000, 0}, .end = {10000, 8000}, .thickness = outer, .openings = {window(2500, 1200)}},
        {.start = {10000, 8000},
         .end = {0, 8000},
         .thickness = outer,
         .openings = {window(1500, 1500), door(6900, 1000)}},
        {.start = {0, 8000}, .end = {0, 0}, .thickness = outer, .openings = {window(3000, 1500)}},
        {.start = {5000, 0}, .end = {5000, 4500}, .thickness = inner},
        {.start = {0, 4500}, .end = {10000, 4500}, .thickness = inner, .openings = {door(2000, 900), door(6200, 900)}},
        {.start = {6500, 4500}, .end = {6500, 8000}, .thickness = inner, .openings = {door(800, 800)}},
    };
}

// Label points share the walls' coordinates: (2500, 2200) lies left of the wall at x = 5000 and
// below the one at y = 4500.
std::vector<Room> sample_rooms() {
    return {
        {.name = "Bedroom 1", .label_point = {2500, 2200}},   {.name = "Bedroom 2", .label_point = {7500, 2200}},
        {.name = "Living room", .label_point = {3200, 6300}}, {.name = "Kitchen", .label_point = {8200, 6900}},
        {.name = "Bath", .label_point = {8200, 5200}},
    };
}

}  // namespace

Building sample_building() {
    const Floor floor{.name = "1F", .walls = sample_walls(), .rooms = sample_rooms(), .height = 2800, .slab = 120};
    return {.name = "Sample flat", .floors = {floor}};
}

}  // namespace quenro::building
