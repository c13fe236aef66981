/*
 * Builds walls from the pieces that share a centre line. Pieces are grouped by line, sorted along
 * it and strung into runs, in which small gaps vanish, middling ones become passages and wide ones
 * end the wall. Each run is flushed into a wall, with its openings measured from the wall's start.
 */
#include "building/recognize/runs.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "building/total_order.h"
#include "building/work_budget.h"

namespace quenro::building {
namespace {

constexpr double min_cosine_in_line = 0.9999;
constexpr double line_tolerance = 15;  // of offset and of thickness
constexpr double widest_crack = 20;    // closed whatever the options say
constexpr double shortest_wall = 200;
constexpr double opening_head = 2100;

using Group = std::vector<WallPiece>;

bool in_line(const WallPiece& a, const WallPiece& b) {
    return std::abs(a.offset - b.offset) < line_tolerance && std::abs(a.thickness - b.thickness) < line_tolerance &&
           std::abs(dot(a.dir, b.dir)) > min_cosine_in_line;
}

std::vector<Group> group_pieces(std::span<const WallPiece> pieces) {
    std::vector<Group> groups;
    WorkBudget budget(max_comparisons);
    for (const WallPiece& piece : pieces) {
        if (!budget.spend(groups.size())) break;

        // Comparing with the first piece keeps a group from drifting: after offset 0, a piece at
        // 10 joins but one at 20 starts a new group.
        auto home = std::ranges::find_if(groups, [&](const Group& group) { return in_line(group.front(), piece); });
        // Growing the vector may move the groups, so `home` must be taken anew from emplace.
        if (home == groups.end()) home = groups.emplace(home);
        home->push_back(piece);
    }
    return groups;
}

// Turns the solid stretches of `run`, on the centre line of `line`, into a wall, and empties it.
void flush_wall_run(std::vector<Interval>& run, const WallPiece& line, std::vector<Wall>& walls) {
    // `run` must hold at least one stretch. It is emptied before the length check, so a run too
    // short for a wall doesn't leak into the next.
    const auto solids = std::exchange(run, {});
    const Interval whole{solids.front().lo, solids.back().hi};
    if (whole.size() < shortest_wall) return;

    const auto at = [&](double along) { return along * line.dir + line.offset * left_of(line.dir); };
    Wall wall{.start = at(whole.lo), .end = at(whole.hi), .thickness = line.thickness};
    for (std::size_t i = 1; i < solids.size(); ++i) {
        const Interval gap{solids[i - 1].hi, solids[i].lo};
        wall.openings.push_back(
            {.offset = gap.lo - whole.lo, .width = gap.size(), .head = opening_head, .kind = Kind::Passage});
    }
    walls.push_back(std::move(wall));
}

void add_walls(Group& group, const RecognizeOptions& options, std::vector<Wall>& walls) {
    sort_by(group, [](const WallPiece& piece) { return piece.extent.lo; });
    // With `home_options`, a gap of 499 is closed and one of 500 is an opening. Overlapping pieces
    // give a negative gap, which is closed too.
    const auto is_closed = [&](double gap) { return gap <= widest_crack || gap < options.min_opening; };

    std::vector<Interval> run;
    for (const WallPiece& piece : group) {
        const Interval next = piece.extent;
        // After the sort, the front is the piece that starts first, and its line and thickness
        // serve all walls of the group.
        if (!run.empty() && run.back().hi + options.max_opening < next.lo) flush_wall_run(run, group.front(), walls);

        if (!run.empty() && is_closed(next.lo - run.back().hi)) {
            // Pieces are sorted by their start alone, so one may end inside its predecessor: 0 to
            // 5000 followed by 1000 to 2000 must still end at 5000.
            run.back().hi = std::max(run.back().hi, next.hi);
        } else {
            run.push_back(next);
        }
    }
    flush_wall_run(run, group.front(), walls);
}

}  // namespace

std::vector<Wall> join_pieces(std::span<const WallPiece> pieces, const RecognizeOptions& options) {
    std::vector<Wall> walls;
    for (Group& group : group_pieces(pieces)) add_walls(group, options, walls);
    return walls;
}

}  // namespace quenro::building
