/*
 * Checks how walls, openings and rooms are found among the loose lines, arcs and texts of a
 * drawing. The helpers build lists of items, recognize_building turns them into a building, and
 * `walls_of` writes its walls as short texts to compare. Most tests use lines along the x axis
 * with faces at 0 and 240, so the wall's middle line is at y = 120. The last test goes the whole
 * way, from a building to a DXF file and back.
 */
#include "building/recognize/recognize.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/dxf/writer.h"
#include "building/recognize/layer.h"
#include "building/sample.h"

namespace quenro::building {
namespace {

using testing::ElementsAre;
using Items = std::vector<DxfItem>;

DxfItem line(const char* layer, Point a, Point b) {
    return {layer, DxfLine{a, b}};
}
DxfItem face(double y, double from, double to) {
    return line("WALL", {from, y}, {to, y});
}
DxfItem text(const char* layer, const char* words) {
    return {layer, DxfText{.text = words}};
}

// Both faces of a wall 240 thick, along each of the stretches of the x axis.
Items stretches(const std::vector<std::pair<double, double>>& solid) {
    Items items;
    // The second face runs backwards, so the tests built on this also show that the direction of a
    // line doesn't matter.
    for (const auto& [from, to] : solid) items.insert(items.end(), {face(0, from, to), face(240, to, from)});
    return items;
}

// Each wall as "start end thickness openings...", in whole millimetres.
std::vector<std::string> walls_of(const Building& building) {
    // Indexed by the value of the enumerator, so the names must keep the order of Kind.
    constexpr const char* kinds[] = {"door", "window", "passage"};
    const auto whole = [](double number) { return std::lround(number); };

    std::vector<std::string> walls;
    for (const Wall& wall : building.floors.at(0).walls) {
        auto shown = fmt::format("{},{} {},{} t{}", whole(wall.start.x), whole(wall.start.y), whole(wall.end.x),
                                 whole(wall.end.y), whole(wall.thickness));
        for (const Opening& opening : wall.openings) {
            shown += fmt::format(" {}@{}+{}", kinds[std::to_underlying(opening.kind)], whole(opening.offset),
                                 whole(opening.width));
            // A plan doesn't show heights, so these are set by the kind alone. The check runs for
            // each opening that passes through here, whatever the test is about.
            EXPECT_EQ(opening.sill, opening.kind == Kind::Window ? 900 : 0);
            EXPECT_EQ(opening.head, 2100);
        }
        walls.push_back(shown);
    }
    return walls;
}

TEST(Recognize, ClassifiesLayers) {
    using enum LayerClass;
    // Some names match two words, and these fix which one wins: a dimension layer beats a wall,
    // and a window beats a door, except that 门窗 names both and has a class of its own. Case is
    // ignored, and a dotless ı counts as an i.
    const std::pair<const char*, LayerClass> cases[] = {
        {"A-wall", WallLayer},     {"COLUMN", WallLayer},     {"墙", WallLayer},          {"Door", DoorLayer},
        {"WIN-DOOR", WindowLayer}, {"门窗", DoorWindowLayer}, {"WALL_DIM", IgnoredLayer}, {"wındow", WindowLayer},
        {"TEXT", OtherLayer},      {"", OtherLayer},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(classify_layer(name), expected) << name;
}

// With these options a gap of 499 is closed without a trace, one of 900 is an opening and one of
// 2501 separates two walls. Faces 99 apart are too close for a wall and faces 301 apart too far,
// and a stretch of 199 is too short.
TEST(Recognize, FindsWalls) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        Items items;
        std::vector<std::string> walls;
    };
    // Thinner pairs are served first, and a stretch of a face serves one wall: where 0 and 120
    // pair from 3000 to 6000, the face at 240 gets no partner, and the thicker wall keeps the two
    // ends. At a corner both walls reach the outer faces, though the inner ones start at 240. The
    // slanted faces are (-120, 160) apart, which is 200. Without a wall layer other lines may be
    // faces, but not those on a door layer, or the line at 100 would split the wall.
    const Case cases[] = {
        {.name = "an opening",
         .items = stretches({{2900, 5000}, {0, 2000}}),
         .walls = {"0,120 5000,120 t240 passage@2000+900"}},
        {.name = "a narrow gap", .items = stretches({{0, 2000}, {2499, 5000}}), .walls = {"0,120 5000,120 t240"}},
        {.name = "a wide gap",
         .items = stretches({{0, 2000}, {4501, 5000}}),
         .walls = {"0,120 2000,120 t240", "4501,120 5000,120 t240"}},
        {.name = "too short", .items = stretches({{0, 199}})},
        {.name = "too thin and too thick", .items = {face(0, 0, 5000), face(99, 0, 5000), face(400, 0, 5000)}},
        {.name = "the first of two equal pairs takes the middle line",
         .items = {face(240, 0, 5000), face(120, 0, 5000), face(0, 0, 5000)},
         .walls = {"0,180 5000,180 t120"}},
        {.name = "a thicker wall gets what the thinner one leaves of a face",
         .items = {face(0, 0, 9000), face(240, 0, 9000), face(120, 3000, 6000)},
         .walls = {"3000,60 6000,60 t120", "0,120 3000,120 t240", "6000,120 9000,120 t240"}},
        {.name = "angles don't wrap", .items = {line("WALL", {0, 0}, {5000, 9}), line("WALL", {0, 240}, {5000, 231})}},
        {.name = "slanted",
         .items = {line("WALL", {0, 0}, {4000, 3000}), line("WALL", {3880, 3160}, {-120, 160})},
         .walls = {"-60,80 3940,3080 t200"}},
        {.name = "a corner",
         .items = {face(0, 0, 5000), face(240, 240, 5000), line("WALL", {0, 0}, {0, 4000}),
                   line("WALL", {240, 240}, {240, 4000})},
         .walls = {"0,120 5000,120 t240", "120,0 120,4000 t240"}},
        {.name = "without a wall layer",
         .items = {line("0", {0, 0}, {900, 0}), line("DOOR", {0, 100}, {900, 100}), line("0", {0, 200}, {900, 200})},
         .walls = {"0,100 900,100 t200"}},
        {.name = "anything on a wall layer rules out the others",
         .items = {line("0", {0, 0}, {900, 0}), line("0", {0, 200}, {900, 200}), text("WALL", "")}},
        {.name = "numbers that aren't finite",
         .items = {face(0, 0, 900), face(100, 0, infinity), face(std::nan(""), 0, 900), face(200, 0, 900)},
         .walls = {"0,100 900,100 t200"}},
    };
    for (const auto& [name, items, walls] : cases)
        EXPECT_EQ(walls_of(recognize_building({items}, home_options)), walls) << name;
}

TEST(Recognize, ClosesCracksWhateverTheOptions) {
    auto options = home_options;
    // Even with no smallest opening, a crack of 20 is closed, while the gap of 21 is already a
    // passage.
    options.min_opening = 0;
    EXPECT_THAT(walls_of(recognize_building({stretches({{0, 1000}, {1020, 2000}, {2021, 3000}})}, options)),
                ElementsAre("0,120 3000,120 t240 passage@2000+21"));
}

TEST(Recognize, TellsDoorsFromWindows) {
    const auto swing = [](const char* layer, double radius) {
        // A quarter circle around the corner where the opening starts on the upper face. The
        // opening goes from 2000 to 2900.
        return DxfItem{layer, DxfArc{{2000, 240}, radius, 0, 90}};
    };
    // A line inside the wall's thickness that ends 30 past the opening.
    const auto pane = [](const char* layer, double from = 2000) { return line(layer, {from, 80}, {2930, 80}); };
    // An open leaf: as long as the opening is wide, with one end on the corner.
    const auto leaf = line("DOOR", {2000, 1140}, {2000, 240});

    // A radius of 600 is enough for an opening of 900, but 580 isn't, and arcs on furniture or
    // wall layers don't count. A leaf must touch the wall and be on a door layer. A pane may stick
    // out by 30, not by 100. Between lines the majority decides and a tie makes a door, but one
    // arc outweighs three panes.
    const std::pair<Items, std::string> cases[] = {
        {{swing("0", 600)}, "door"},
        {{swing("DOOR", 580), swing("FURNITURE", 900), swing("WALL", 900)}, "passage"},
        {{leaf}, "door"},
        {{line("DOOR", {2000, 1300}, {2000, 2200}), line("0", {2000, 240}, {2000, 1140})}, "passage"},
        {{pane("DOOR")}, "door"},
        {{pane("门窗", 1970)}, "window"},
        {{pane("WINDOW", 1900)}, "passage"},
        {{leaf, pane("WINDOW")}, "door"},
        {{leaf, pane("WINDOW"), pane("0")}, "window"},
        {{swing("DOOR", 900), pane("WINDOW"), pane("WINDOW"), pane("WINDOW")}, "door"},
    };
    // The cases have no names, so a failure shows the row, counted from 0.
    for (int row = 0; const auto& [symbol, kind] : cases) {
        auto items = stretches({{0, 2000}, {2900, 5000}});
        items.insert(items.end(), symbol.begin(), symbol.end());
        EXPECT_THAT(walls_of(recognize_building({items}, home_options)),
                    ElementsAre("0,120 5000,120 t240 " + kind + "@2000+900"))
            << "row " << row;
        ++row;
    }
}

TEST(Recognize, NamesRoomsFromShortWords) {
    // The limit is 20 characters and not bytes: the Chinese text has 20 in 60 bytes and is kept,
    // the English one has 21. Plain numbers, empty texts, texts with a %% code and those on a
    // dimension layer aren't names, but a wall layer is no obstacle.
    const Items texts{text("WALL", "Room 101"), text("0", "一二三四五六七八九十一二三四五六七八九十"),
                      text("0", "3.600"),       text("0", ""),
                      text("0", "%%c100"),      text("0", "Twenty-one characters"),
                      text("A-DIM", "Kitchen")};
    EXPECT_THAT(recognize_building({texts}, home_options).floors.at(0).rooms,
                ElementsAre(Room{.name = "Room 101"}, Room{.name = "一二三四五六七八九十一二三四五六七八九十"}));
}

TEST(Recognize, LeavesOutRoomsWithoutAPlace) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // The second position is finite in the drawing, but 1e308 * 1000 overflows, so the check has
    // to come after scaling.
    const Items texts{{"0", DxfText{.text = "Hall", .position = {nan, 0}}},
                      {"0", DxfText{.text = "Attic", .position = {0, 1e308}}},
                      {"0", DxfText{.text = "Study", .position = {1, 2}}}};
    EXPECT_THAT(recognize_building({texts, 6}, home_options).floors.at(0).rooms,
                ElementsAre(Room{.name = "Study", .label_point = {1000, 2000}}));
}

TEST(Recognize, ScalesToMillimetres) {
    // Here a unit is 25.4 mm: 9.45 becomes 240.03 and 100 becomes 2540. The value 3 below leaves
    // the numbers as they are.
    const Items faces{face(0, 0, 100), face(9.45, 0, 100)};
    EXPECT_THAT(walls_of(recognize_building({.items = faces, .units = 1}, home_options)),
                ElementsAre("0,120 2540,120 t240"));
    EXPECT_THAT(walls_of(recognize_building({.items = stretches({{0, 900}}), .units = 3}, home_options)),
                ElementsAre("0,120 900,120 t240"));
}

// Every one of these lines could pair with half of the others.
TEST(Recognize, SurvivesAHeapOfLines) {
    // These are 60,000 lines with 900 million possible pairs, so comparing them all would take far
    // too long. The copies have to end up as one wall.
    const auto heap = stretches(std::vector<std::pair<double, double>>(30'000, {0, 5000}));
    EXPECT_THAT(walls_of(recognize_building({heap}, home_options)), ElementsAre("0,120 5000,120 t240"));
}

TEST(Recognize, TheSampleComesBackFromItsDrawing) {
    const auto sample = sample_building();
    auto imported = import_dxf(write_sample_dxf(sample), home_options);

    // Walls come back by thickness, and longer than a room's inside by half the wall they meet,
    // such as -120 to 10120. The offsets of openings count from those new ends.
    EXPECT_THAT(walls_of(imported),
                ElementsAre("-120,4500 10120,4500 t120 door@2120+900 door@6320+900",
                            "5000,-120 5000,4560 t120",  //
                            "6500,4440 6500,8120 t120 door@860+800",
                            "-120,8000 10120,8000 t240 door@2220+1000 window@7120+1500",
                            "-120,0 10120,0 t240 window@1320+1800 window@6620+1500",
                            "10000,-120 10000,8120 t240 window@2620+1200", "0,-120 0,8120 t240 window@3620+1500"));

    // The walls are checked above and differ from the sample's, so they are swapped out to compare
    // the rest. The drawing doesn't carry the building's name, hence a building with floors alone.
    imported.floors[0].walls = sample.floors[0].walls;
    EXPECT_EQ(imported, Building{.floors = sample.floors});
}

}  // namespace
}  // namespace quenro::building
