/*
 * Pairs parallel lines by giving each one a direction, an offset from the origin and an extent
 * along its direction, so that distance and overlap become comparisons of plain numbers. A walk by
 * offset collects possible pairs, which are then settled by growing distance. A settled stretch is
 * noted in `used` of both its lines, and later pairs get what is left of them. Candidates hold
 * indices into the sorted faces, so that vector must not be reordered once they are found.
 */
#include "building/recognize/faces.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <numeric>
#include <utility>

#include "building/total_order.h"
#include "building/work_budget.h"

namespace quenro::building {
namespace {

constexpr double shortest_face = 50;
constexpr double shortest_piece = 100;
constexpr double max_angle_between_faces = 0.5;  // degrees
constexpr std::size_t max_candidates = 1'000'000;

struct FaceLine {
    Point dir;
    double angle = 0;
    double offset = 0;  // the signed distance from the origin
    Interval extent;
    std::vector<Interval> used;  // by the walls found so far
};

struct PairCandidate {
    double distance = 0;
    std::size_t first = 0;
    std::size_t second = 0;
};

// Of a line's two directions, the one at 0 up to 180 degrees, so that it doesn't matter from which end it was drawn.
Point canonical_direction(const DxfLine& line) {
    // Rounding can leave the y of a level line slightly negative. Without this tolerance such a
    // line would be turned round to an angle near 180 while its partner stays near 0, and the two
    // would fail the angle check. With it, (-1, 0) becomes (1, 0) and (1, -1e-12) stays as it is.
    constexpr double level = 1e-9;
    const Point dir = direction_between(line.a, line.b);
    return dir.y < -level || (dir.x < 0 && std::abs(dir.y) <= level) ? -dir : dir;
}

// In the order of their angles.
std::vector<FaceLine> face_lines(std::span<const DxfLine> lines) {
    std::vector<FaceLine> faces;
    for (const DxfLine& line : lines) {
        const double size = length(line.b - line.a);
        // Lengths that are NaN or infinite go too, so one broken coordinate drops its line.
        if (!std::isfinite(size) || size < shortest_face) continue;

        const Point dir = canonical_direction(line);
        // The braces matter: this form of std::minmax returns values, while the one with two
        // arguments would return references to temporaries.
        const auto [lo, hi] = std::minmax({dot(line.a, dir), dot(line.b, dir)});
        faces.push_back({.dir = dir, .angle = angle_of(dir), .offset = cross(dir, line.a), .extent = {lo, hi}});
    }
    sort_by(faces, &FaceLine::angle);
    return faces;
}

Interval overlap(const FaceLine& a, const FaceLine& b) {
    return {std::max(a.extent.lo, b.extent.lo), std::min(a.extent.hi, b.extent.hi)};
}

// Half of a plan's lines share one angle, but few lie within a wall's thickness of each other: so the walk is by
// offset.
std::vector<PairCandidate> find_candidates(const std::vector<FaceLine>& faces, const RecognizeOptions& options) {
    std::vector<std::size_t> by_offset(faces.size());
    std::iota(by_offset.begin(), by_offset.end(), 0UZ);
    sort_by(by_offset, [&](std::size_t index) { return faces[index].offset; });

    std::vector<PairCandidate> candidates;
    WorkBudget budget(max_comparisons);
    for (auto near = by_offset.begin(); near != by_offset.end(); ++near) {
        for (auto far = near + 1; far != by_offset.end(); ++far) {
            if (!budget.spend() || candidates.size() == max_candidates) return candidates;

            const FaceLine& a = faces[*near];
            const FaceLine& b = faces[*far];
            const double distance = std::abs(b.offset - a.offset);
            // Offsets ascend along the walk, so whatever follows lies at least as far from `a`.
            if (distance > options.max_thickness) break;

            if (distance >= options.min_thickness && std::abs(a.angle - b.angle) <= max_angle_between_faces &&
                overlap(a, b).size() >= shortest_piece) {
                // The smaller index comes first, whichever line has the smaller offset, so that
                // ties can be settled by index.
                candidates.push_back({distance, std::min(*near, *far), std::max(*near, *far)});
            }
        }
    }
    return candidates;
}

// Takes `cut` out of each of the `free` intervals.
std::vector<Interval> cut_interval(const std::vector<Interval>& free, Interval cut) {
    std::vector<Interval> rest;
    for (const Interval interval : free) {
        // Taking 300 to 500 out of 0 to 1000 leaves 0 to 300 and 500 to 1000. A cut that covers
        // the interval leaves nothing, and one that lies apart leaves it whole.
        if (interval.lo < cut.lo) rest.push_back({interval.lo, std::min(interval.hi, cut.lo)});
        if (interval.hi > cut.hi) rest.push_back({std::max(interval.lo, cut.hi), interval.hi});
    }
    return rest;
}

// The stretches along which both lines run and neither is the face of a wall yet.
std::vector<Interval> free_stretches(const FaceLine& first, const FaceLine& second, WorkBudget& budget) {
    const Interval shared = overlap(first, second);
    std::vector<Interval> free{shared};
    for (const FaceLine* face : {&first, &second}) {
        for (const Interval used : face->used) {
            // Out of budget, the pair yields nothing, as its stretches may still overlap another
            // wall's.
            if (free.empty() || !budget.spend(free.size())) return {};
            if (used.lo < shared.hi && used.hi > shared.lo) free = cut_interval(free, used);
        }
    }
    return free;
}

}  // namespace

std::vector<WallPiece> pair_faces(std::span<const DxfLine> lines, const RecognizeOptions& options) {
    auto faces = face_lines(lines);
    auto candidates = find_candidates(faces, options);
    // The second sort is stable, so pairs at equal distance stay in the order of their indices and
    // the outcome doesn't hinge on the sort's implementation.
    std::ranges::sort(candidates, {}, [](const PairCandidate& pair) { return std::pair(pair.first, pair.second); });
    sort_by(candidates, &PairCandidate::distance);

    std::vector<WallPiece> pieces;
    WorkBudget budget(max_comparisons);
    for (const PairCandidate& candidate : candidates) {
        FaceLine& first = faces[candidate.first];
        FaceLine& second = faces[candidate.second];
        // The stretches are a separate vector, so `used` can grow inside the loop.
        for (const Interval stretch : free_stretches(first, second, budget)) {
            if (stretch.size() < shortest_piece) continue;

            pieces.push_back({.dir = first.dir,
                              .offset = (first.offset + second.offset) / 2,
                              .extent = stretch,
                              .thickness = candidate.distance});
            first.used.push_back(stretch);
            second.used.push_back(stretch);
        }
    }
    return pieces;
}

}  // namespace quenro::building
