/*
 * Checks meshes through the boxes they are built from. `boxes` turns the vertices back into plan
 * coordinates and millimetres, so that a test can compare short texts, while `wall_with` and
 * `hole` make the usual input: one wall along the x axis, cut through its whole height. The test
 * of push_box looks at single triangles instead, because ranges can't tell which way a face
 * points.
 */
#include "building/mesher.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/sample.h"

namespace quenro::building {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Six faces with four corners each: a corner isn't shared between faces, as each face has its own
// normal.
constexpr std::size_t vertices_per_box = 24;

// The boxes of one material as "x, plan y, height" ranges in whole millimetres.
std::vector<std::string> boxes(const Building& building, Material material) {
    std::vector<std::string> found;
    for (const Mesh& mesh : mesh_building(building)) {
        if (mesh.material != material) continue;
        // Relies on the boxes lying one after another, 24 positions each. With any other count the
        // iterator would step over the end.
        for (auto box = mesh.positions.begin(); box != mesh.positions.end(); box += vertices_per_box) {
            const auto range = [&](std::size_t axis, float sign) {
                // Meshes are in metres with y up, and plan y runs along negative z. The sign is
                // part of the projection, so low and high are picked after the flip: z from -4 to
                // 0 gives 0..4000 and not 4000..0.
                const auto along = [&](const Float3& position) { return std::lround(sign * 1000 * position[axis]); };
                const auto [low, high] = std::ranges::minmax(std::span(box, vertices_per_box), {}, along);
                return fmt::format("{}..{}", along(low), along(high));
            };
            found.push_back(fmt::format("{} {} {}", range(0, 1), range(2, -1), range(1, 1)));
        }
    }
    return found;
}

// A wall along the x axis, 5000 long, 200 thick and 2800 high.
Building wall_with(std::vector<Opening> openings) {
    const Wall wall{.start = {0, 0}, .end = {5000, 0}, .thickness = 200, .openings = std::move(openings)};
    return {.floors = {{.walls = {wall}, .height = 2800}}};
}

Opening hole(double offset, double width) {
    // The head is far above the wall's 2800, so no wall is left over the hole, and a passage adds
    // no leaf or frame.
    return {.offset = offset, .width = width, .head = 9000, .kind = Kind::Passage};
}

TEST(Model, CountsPassagesAsDoors) {
    EXPECT_EQ(count_elements(sample_building()), (ElementCounts{.floors = 1, .walls = 7, .doors = 4, .windows = 5}));
    EXPECT_EQ(count_elements(wall_with({hole(0, 1)})), (ElementCounts{.floors = 1, .walls = 1, .doors = 1}));
}

TEST(Box, FacesOutwardsForEitherHandedness) {
    // With 3 the three edges are right-handed, with -3 left-handed. A box that took its winding
    // straight from the edges would be inside out for one of them.
    for (const double up : {3.0, -3.0}) {
        Mesh mesh;
        // Another box goes in first, so that the indices of the second must count from its own
        // vertices and not from 0.
        push_box(mesh, {9, 9, 9}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
        const std::size_t first_index = mesh.indices.size();
        // The second box is centred on the origin. So a normal points outwards just when its
        // product with a corner of its face is positive, as 1 * 0.5 is for the face at x = 0.5.
        push_box(mesh, {-0.5, -1, -up / 2}, {1, 0, 0}, {0, 2, 0}, {0, 0, up});
        ASSERT_EQ(mesh.indices.size(), 72);

        for (std::size_t i = first_index; i < mesh.indices.size(); i += 3) {
            const auto corner = [&](std::size_t n, std::size_t axis) {
                // The remainder lets the cross product below ask for axis + 1 and axis + 2 without
                // leaving the three axes.
                return mesh.positions[mesh.indices[i + n]][axis % 3];
            };
            const auto edge = [&](std::size_t n, std::size_t axis) { return corner(n, axis) - corner(0, axis); };
            float outwards = 0;
            float facing = 0;
            for (std::size_t axis = 0; axis < 3; ++axis) {
                const float normal = mesh.normals[mesh.indices[i]][axis];
                outwards += normal * corner(0, axis);
                // The normal times the cross product of two edges, summed over the axes. It is
                // positive when the corners run counterclockwise as seen from the side the normal
                // points to.
                facing += normal * (edge(1, axis + 1) * edge(2, axis + 2) - edge(1, axis + 2) * edge(2, axis + 1));
            }
            EXPECT_GT(outwards, 0) << "triangle " << i / 3;
            EXPECT_GT(facing, 0) << "triangle " << i / 3;
        }
    }
}

TEST(Mesher, BuildsADoor) {
    // The frame is 15 wide at the sides and 10 at the top, so the leaf spans 1000 + 15 to 1900 -
    // 15 and ends at 2100 - 10. It stands on the floor, with no frame below it. The side pieces go
    // up to 2100 and overlap the top piece in the corners.
    const auto building = wall_with({{.offset = 1000, .width = 900, .head = 2100, .kind = Kind::Door}});
    EXPECT_THAT(
        boxes(building, Material::Wall),
        ElementsAre("0..1000 -100..100 0..2800", "1000..1900 -100..100 2100..2800", "1900..5000 -100..100 0..2800"));
    EXPECT_THAT(boxes(building, Material::Door), ElementsAre("1015..1885 -20..20 0..2090"));
    EXPECT_THAT(
        boxes(building, Material::Frame),
        ElementsAre("1000..1015 -100..100 0..2100", "1885..1900 -100..100 0..2100", "1000..1900 -100..100 2090..2100"));
}

TEST(Mesher, BuildsAWindowWithAMullionOnlyWhenWide) {
    const auto window = [](double width) {
        // At offset 0 the x ranges are the window's own. The mullion is 40 wide around the middle:
        // 1202 / 2 = 601 gives 581..621. A width of exactly 1200 still does without it.
        return wall_with({{.offset = 0, .width = width, .sill = 900, .head = 2100, .kind = Kind::Window}});
    };
    EXPECT_THAT(boxes(window(1202), Material::Glass), ElementsAre("30..1172 -6..6 930..2070"));
    EXPECT_THAT(boxes(window(1202), Material::Frame),
                ElementsAre("0..30 -40..40 900..2100", "1172..1202 -40..40 900..2100", "0..1202 -40..40 900..930",
                            "0..1202 -40..40 2070..2100", "581..621 -40..40 900..2100"));
    EXPECT_EQ(boxes(window(1200), Material::Frame).size(), 4);
}

TEST(Mesher, ClipsAndOrdersOpenings) {
    struct Case {
        const char* name;
        std::vector<Opening> openings;
        std::vector<std::string> solid;
    };
    // Openings are cut to the wall, so -500..500 counts as 0..500, and those with nothing left are
    // dropped. The 0.4 before the fourth hole is too little for a box. In the last case 2000..2500
    // lies inside 1000..4000, and the wall must go on at 4000, not at the end of the hole that
    // started last.
    const Case cases[] = {
        {.name = "over the start", .openings = {hole(-500, 1000)}, .solid = {"500..5000"}},
        {.name = "beyond the end", .openings = {hole(6000, 1000)}, .solid = {"0..5000"}},
        {.name = "negative width", .openings = {hole(2000, -500)}, .solid = {"0..5000"}},
        {.name = "a sliver left", .openings = {hole(0.4, 1000)}, .solid = {"1000..5000"}},
        {.name = "unsorted", .openings = {hole(3000, 2000), hole(1000, 500)}, .solid = {"0..1000", "1500..3000"}},
        {.name = "one inside another",
         .openings = {hole(1000, 3000), hole(2000, 500)},
         .solid = {"0..1000", "4000..5000"}},
    };
    // Copies each case, because the ranges get the depth and height that the cases leave out.
    for (auto [name, openings, solid] : cases) {
        for (auto& range : solid) range += " -100..100 0..2800";
        EXPECT_EQ(boxes(wall_with(openings), Material::Wall), solid) << name;
        // The wall's mesh is alone: materials without boxes get no empty mesh.
        EXPECT_EQ(mesh_building(wall_with(openings)).size(), 1) << name;
    }
}

TEST(Mesher, StandsWallsOnTheirFloorAndTheSlabUnderIt) {
    // A wall's own height replaces the floor's. The second wall is too short for a box, but its
    // end still counts for the slab, which reaches half a thickness past the ends of the walls: to
    // 3000 + 100 in x, and to 4000 + 50 in y. The slab's top is at the floor's elevation.
    const Wall low{.start = {0, 0}, .end = {0, 4000}, .thickness = 100, .height = 1000};
    const Wall too_short{.start = {3000, 0}, .end = {3000, 0.9}, .thickness = 200};
    const Building building{.floors = {{.walls = {low, too_short}, .elevation = 3000, .height = 2800, .slab = 150}}};

    EXPECT_THAT(boxes(building, Material::Wall), ElementsAre("-50..50 0..4000 3000..4000"));
    EXPECT_THAT(boxes(building, Material::Floor), ElementsAre("-50..3100 -100..4050 2850..3000"));
    EXPECT_THAT(mesh_building({.floors = {{.slab = 150}}}), IsEmpty());
}

TEST(Mesher, OddNumbersSpoilNoOtherWall) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<Opening> openings;
    // Twenty offsets that aren't numbers, mixed with twenty holes past the end. Comparing NaN with
    // `<` gives no valid order, so sorting openings by a raw offset would be undefined behaviour.
    for (int i = 0; i < 40; ++i) openings.push_back(hole(i % 2 == 0 ? nan : 6000, 100));

    auto building = wall_with(openings);
    auto& walls = building.floors[0].walls;
    // Neither a negative height nor an end that isn't a number may leave a box, or keep the first
    // wall from being built whole.
    walls.push_back({.end = {5000, 0}, .thickness = 200, .height = -5, .openings = {hole(0, 100)}});
    walls.push_back({.end = {nan, 0}, .thickness = 200});
    EXPECT_THAT(boxes(building, Material::Wall), ElementsAre("0..5000 -100..100 0..2800"));
}

}  // namespace
}  // namespace quenro::building
