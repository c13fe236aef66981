#include "building/recognize/corners.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "building/interval.h"
#include "building/recognize/options.h"
#include "building/work_budget.h"

namespace quenro::building {
namespace {

constexpr double max_cosine_of_corner = 0.5;  // walls meet at 60 degrees or more
constexpr double min_sine_of_corner = 1e-6;
constexpr double corner_slack = 30;

// A wall with its direction and length worked out, as every wall end is tried against it.
struct Axis {
    explicit Axis(const Wall& wall)
        : start(wall.start),
          dir(direction_between(wall.start, wall.end)),
          size(length(wall.end - wall.start)),
          thickness(wall.thickness) {}

    Point start;
    Point dir;
    double size;
    double thickness;
};

// How far the `tip` of a wall must move in the direction `outwards`; 0 when it meets nothing.
// The wall itself may be among `others`: it is parallel and so passed over.
double extension(Point tip, Point outwards, double thickness, const std::vector<Axis>& others) {
    double longest = 0;
    for (const Axis& other : others) {
        const double sine = cross(outwards, other.dir);
        if (std::abs(dot(outwards, other.dir)) > max_cosine_of_corner || std::abs(sine) < min_sine_of_corner) continue;

        const double ahead = cross(other.start - tip, other.dir) / sine;
        const bool near = ahead > -other.thickness && ahead <= thickness / 2 + other.thickness / 2 + corner_slack;
        if (!near) continue;

        const double along_other = dot(other.dir, tip + ahead * outwards - other.start);
        if (Interval{-other.thickness, other.size + other.thickness}.contains(along_other)) {
            longest = std::max(longest, ahead + other.thickness / 2 / std::abs(sine));
        }
    }
    return longest;
}

}  // namespace

void close_corners(std::span<Wall> walls) {
    std::vector<Axis> axes(walls.begin(), walls.end());
    WorkBudget budget(max_comparisons);
    for (std::size_t i = 0; i < walls.size() && budget.spend(2 * walls.size()); ++i) {
        Wall& wall = walls[i];

        const Point backwards = -axes[i].dir;
        const double before = extension(wall.start, backwards, wall.thickness, axes);
        wall.start = wall.start + before * backwards;
        for (Opening& opening : wall.openings) opening.offset += before;

        const Point forwards = direction_between(wall.start, wall.end);
        wall.end = wall.end + extension(wall.end, forwards, wall.thickness, axes) * forwards;
        axes[i] = Axis(wall);
    }
}

}  // namespace quenro::building
