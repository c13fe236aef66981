#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "building/point.h"

// A building as a floor plan describes it. All lengths are millimetres. The records are plain values and enforce
// nothing: whoever reads them clips or skips odd geometry.
namespace quenro::building {

enum class Kind : std::uint8_t {
    Door,
    Window,
    Passage,  // a plain hole in the wall
};

struct Opening {
    double offset = 0;  // from the wall's start to the opening's first edge
    double width = 0;
    double sill = 0;  // the bottom, above the storey's elevation
    double head = 0;  // the top, likewise
    Kind kind = Kind::Door;

    bool operator==(const Opening&) const = default;
};

// A straight wall, given by its centre line.
struct Wall {
    Point start;
    Point end;
    double thickness = 0;
    std::optional<double> height;   // the storey's when absent
    std::vector<Opening> openings;  // in any order

    bool operator==(const Wall&) const = default;
};

struct Room {
    std::string name;
    Point label_point;  // where the name stands on the plan

    bool operator==(const Room&) const = default;
};

struct Floor {
    std::string name;
    std::vector<Wall> walls;
    std::vector<Room> rooms;
    double elevation = 0;  // the level that the walls stand on
    double height = 0;
    double slab = 0;  // the thickness of the slab under `elevation`; none unless positive

    bool operator==(const Floor&) const = default;
};

struct Building {
    std::string name;
    std::vector<Floor> floors;

    bool operator==(const Building&) const = default;
};

struct ElementCounts {
    std::size_t floors = 0;
    std::size_t walls = 0;
    std::size_t doors = 0;  // passages included
    std::size_t windows = 0;

    bool operator==(const ElementCounts&) const = default;
};

ElementCounts count_elements(const Building& building);

}  // namespace quenro::building
