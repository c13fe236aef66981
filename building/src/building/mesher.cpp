/*
 * Builds a building's meshes out of boxes, sorted by material. Each floor gives a slab and then
 * its walls; a wall is walked from start to end, with solid body between the openings and body,
 * frame and filling at each opening. Pieces are laid out in millimetres as intervals along the
 * wall and up from the floor, and turned into model space only when the box is pushed. Intervals
 * may come out empty or negative on the way, because one check drops them all at the end.
 */
#include "building/mesher.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

#include "building/interval.h"
#include "building/total_order.h"

namespace quenro::building {
namespace {

constexpr double millimetres_per_metre = 1000;

constexpr double shortest_wall = 1;
// Applies to each of a piece's three dimensions.
constexpr double thinnest_piece = 0.5;

constexpr double door_jamb_width = 15;
constexpr double door_head_height = 10;
constexpr double door_leaf_thickness = 40;

constexpr double window_frame_width = 30;
constexpr double window_frame_depth = 80;
constexpr double pane_thickness = 12;
constexpr double mullion_width = 40;
constexpr double widest_undivided_window = 1200;

// Serves for points and for edges alike, as it scales and turns but never shifts. Negating y keeps
// the axes right-handed: (2000, 3000) at height 500 becomes (2, 0.5, -3).
Vector3 to_model(Point plan, double height) {
    return {plan.x / millimetres_per_metre, height / millimetres_per_metre, -plan.y / millimetres_per_metre};
}

// Not std::clamp, which is undefined for a negative limit.
double clip(double value, double limit) {
    // The limit is applied before the zero, so a limit of -10 gives 0.
    return std::max(std::min(value, limit), 0.0);
}

Interval first(Interval whole, double size) {
    return {whole.lo, whole.lo + size};
}
Interval last(Interval whole, double size) {
    return {whole.hi - size, whole.hi};
}
// The result is negative when the margins don't fit: a width of 20 with margins of 15 gives -10,
// which `add_piece` drops.
Interval inset(Interval whole, double margin) {
    return {whole.lo + margin, whole.hi - margin};
}

Interval middle(Interval whole, double size) {
    const double centre = (whole.lo + whole.hi) / 2;
    return {centre - size / 2, centre + size / 2};
}

// Meshes one wall into `meshes`, which is indexed by material.
class WallMesher {
public:
    // Keeps references to the meshes and the wall, so both must outlive the mesher. `meshes` needs
    // an entry for every material.
    WallMesher(std::vector<Mesh>& meshes, const Floor& floor, const Wall& wall)
        : meshes_(meshes),
          wall_(wall),
          length_(length(wall.end - wall.start)),
          direction_(direction_between(wall.start, wall.end)),
          elevation_(floor.elevation),
          height_(wall.height.value_or(floor.height)) {}

    void add_wall() {
        if (length_ < shortest_wall) return;

        auto openings = wall_.openings;
        sort_by(openings, &Opening::offset);

        // The end of the body built or left open so far. In a wall of 4000 with openings from 500
        // to 2500 and from 1000 to 1300, it goes to 500 and then stays at 2500, and the last body
        // runs from there to 4000.
        double cursor = 0;
        for (const Opening& opening : openings) {
            const Interval along{clip(opening.offset, length_), clip(opening.offset + opening.width, length_)};
            // An opening beyond the wall's end has both edges clipped to the same place, and must
            // not cut the body.
            if (along.lo >= along.hi) continue;

            add_body({cursor, along.lo}, {0, height_});
            add_opening(opening, along);
            // An opening may end inside the one before it, which must stay open.
            cursor = std::max(cursor, along.hi);
        }
        add_body({cursor, length_}, {0, height_});
    }

private:
    void add_opening(const Opening& opening, Interval along) {
        // A sill of 900 and a head of 2100 in a wall of 2500 leave body from 0 to 900 and from
        // 2100 to 2500. With a sill of 0 the lower body is empty and is dropped.
        const Interval up{clip(opening.sill, height_), clip(opening.head, height_)};
        add_body(along, {0, up.lo});
        add_body(along, {up.hi, height_});

        switch (opening.kind) {
            case Kind::Door: add_door(along, up); break;
            case Kind::Window: add_window(along, up); break;
            case Kind::Passage: break;
        }
    }

    void add_door(Interval along, Interval up) {
        // The leaf leaves room for the jambs and the head: an opening of 900 by 2100 gets a leaf
        // of 870 by 2090. The frame is as deep as the wall.
        add_piece(Material::Door, inset(along, door_jamb_width), {up.lo, up.hi - door_head_height},
                  door_leaf_thickness);
        add_piece(Material::Frame, first(along, door_jamb_width), up, wall_.thickness);
        add_piece(Material::Frame, last(along, door_jamb_width), up, wall_.thickness);
        add_piece(Material::Frame, along, last(up, door_head_height), wall_.thickness);
    }

    void add_window(Interval along, Interval up) {
        add_piece(Material::Glass, inset(along, window_frame_width), inset(up, window_frame_width), pane_thickness);
        add_piece(Material::Frame, first(along, window_frame_width), up, window_frame_depth);
        add_piece(Material::Frame, last(along, window_frame_width), up, window_frame_depth);
        add_piece(Material::Frame, along, first(up, window_frame_width), window_frame_depth);
        add_piece(Material::Frame, along, last(up, window_frame_width), window_frame_depth);
        // A window of exactly 1200 stays undivided; one of 1500 gets a mullion from 730 to 770.
        if (along.size() > widest_undivided_window) {
            add_piece(Material::Frame, middle(along, mullion_width), up, window_frame_depth);
        }
    }

    void add_body(Interval along, Interval up) { add_piece(Material::Wall, along, up, wall_.thickness); }

    // A box centred on the wall's centre line, unless it is a sliver.
    void add_piece(Material material, Interval along, Interval up, double depth) {
        // Asking what is large enough, not what is too small, also drops negative and NaN sizes.
        const bool solid = along.size() >= thinnest_piece && up.size() >= thinnest_piece && depth >= thinnest_piece;
        if (!solid) return;

        const Point left = left_of(direction_);
        // The box grows along, to the left and up, so it starts on the right-hand side, half the
        // depth off the centre line.
        const Point corner = wall_.start + along.lo * direction_ - depth / 2 * left;
        push_box(meshes_[std::to_underlying(material)], to_model(corner, elevation_ + up.lo),
                 to_model(along.size() * direction_, 0), to_model(depth * left, 0), to_model({}, up.size()));
    }

    std::vector<Mesh>& meshes_;
    const Wall& wall_;
    double length_;
    Point direction_;
    double elevation_;
    double height_;
};

// The slab is the bounding rectangle of the floor's walls.
void add_slab(Mesh& mesh, const Floor& floor) {
    // The range starts inside out and the first wall sets it. Without walls it would stay so,
    // hence the caller's check.
    constexpr double largest = std::numeric_limits<double>::max();
    Point low{largest, largest};
    Point high = -low;
    for (const Wall& wall : floor.walls) {
        // Half the thickness is added on all sides, whatever the wall's direction: a wall 200
        // thick from (0, 0) to (5000, 0) covers (-100, -100) to (5100, 100).
        const double reach = wall.thickness / 2;
        for (const Point end : {wall.start, wall.end}) {
            low = {std::fmin(low.x, end.x - reach), std::fmin(low.y, end.y - reach)};
            high = {std::fmax(high.x, end.x + reach), std::fmax(high.y, end.y + reach)};
        }
    }

    const Point size = high - low;
    // Starting one slab thickness lower puts the top of the slab at the floor's elevation.
    push_box(mesh, to_model(low, floor.elevation - floor.slab), to_model({size.x, 0}, 0), to_model({0, size.y}, 0),
             to_model({}, floor.slab));
}

}  // namespace

std::vector<Mesh> mesh_building(const Building& building) {
    std::vector<Mesh> meshes;
    // Must follow the order of `Material`, whose numbers index this list.
    for (const auto material : {Material::Wall, Material::Floor, Material::Door, Material::Glass, Material::Frame}) {
        meshes.push_back({.material = material});
    }

    for (const Floor& floor : building.floors) {
        if (floor.slab > 0 && !floor.walls.empty()) add_slab(meshes[std::to_underlying(Material::Floor)], floor);
        for (const Wall& wall : floor.walls) WallMesher(meshes, floor, wall).add_wall();
    }

    // Has to come last, since removing a mesh shifts the others away from their material's number.
    std::erase_if(meshes, [](const Mesh& mesh) { return mesh.indices.empty(); });
    return meshes;
}

}  // namespace quenro::building
