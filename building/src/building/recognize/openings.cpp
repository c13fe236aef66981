/*
 * Decides what each gap in a wall is by letting the drawn lines and arcs near it vote. A Tally is
 * set up for one opening, is shown every piece of evidence and then names the winner. Positions
 * are measured along and across the wall from its start, so an opening's offset must match the
 * wall's current start.
 */
#include "building/recognize/openings.h"

#include <cmath>
#include <cstddef>

#include "building/interval.h"
#include "building/recognize/options.h"
#include "building/work_budget.h"

namespace quenro::building {
namespace {

constexpr double jamb_slack = 30;
constexpr double face_slack = 5;
constexpr double leaf_slack = 50;
constexpr double swing_tolerance = 0.35;  // of the opening's width
constexpr double min_cosine_along_wall = 0.99;
// One swing outweighs two lines drawn between the faces.
constexpr std::size_t votes_of_swing = 3;
constexpr double window_sill = 900;

// Counts what speaks for a door and what for a window in one opening.
class Tally {
public:
    Tally(const Wall& wall, const Opening& opening)
        : start_(wall.start),
          dir_(direction_between(wall.start, wall.end)),
          thickness_(wall.thickness),
          width_(opening.width),
          span_{opening.offset - jamb_slack, opening.offset + opening.width + jamb_slack} {}

    void count(const DxfArc& arc, LayerClass /*layer*/) {
        // The hinge may lie up to half a thickness outside a face. For an opening of 900 the
        // radius must be between 585 and 1215.
        if (is_within(thickness_, arc.center) && std::abs(arc.radius - width_) < swing_tolerance * width_) {
            door_ += votes_of_swing;
        }
    }

    void count(const DxfLine& line, LayerClass layer) {
        if (runs_between_faces(line)) {
            ++(layer == LayerClass::DoorLayer ? door_ : window_);
        } else if (layer == LayerClass::DoorLayer && is_open_leaf(line)) {
            ++door_;
        }
    }

    [[nodiscard]] Kind winner() const {
        // A tie goes to the door, and an opening without votes stays a passage.
        if (window_ > door_) return Kind::Window;
        return door_ > 0 ? Kind::Door : Kind::Passage;
    }

private:
    // Whether `point` lies abreast of the opening, at most `reach` from the wall's centre line.
    [[nodiscard]] bool is_within(double reach, Point point) const {
        // As `dir_` is a unit vector, the dot product is the distance along the wall and the cross
        // product the distance from its centre line.
        return span_.contains(dot(dir_, point - start_)) && std::abs(cross(dir_, point - start_)) <= reach;
    }

    [[nodiscard]] bool runs_between_faces(const DxfLine& line) const {
        const double reach = thickness_ / 2 + face_slack;
        return is_within(reach, line.a) && is_within(reach, line.b) &&
               std::abs(dot(direction_between(line.a, line.b), dir_)) > min_cosine_along_wall;
    }

    [[nodiscard]] bool is_open_leaf(const DxfLine& line) const {
        // One end is enough, since the other may swing clear of the opening's span.
        return is_within(width_ + leaf_slack, line.a) || is_within(width_ + leaf_slack, line.b);
    }

    Point start_;
    Point dir_;
    double thickness_;
    double width_;
    Interval span_;
    std::size_t door_ = 0;
    std::size_t window_ = 0;
};

}  // namespace

void classify_openings(std::span<Wall> walls, std::span<const Evidence> evidence) {
    WorkBudget budget(max_comparisons);
    for (Wall& wall : walls) {
        for (Opening& opening : wall.openings) {
            // When the budget runs out, the remaining openings keep the kind they came with.
            if (!budget.spend(evidence.size())) return;

            Tally tally(wall, opening);
            for (const Evidence& item : evidence) {
                std::visit([&](const auto& shape) { tally.count(shape, item.layer); }, item.shape);
            }
            opening.kind = tally.winner();
            if (opening.kind == Kind::Window) opening.sill = window_sill;
        }
    }
}

}  // namespace quenro::building
