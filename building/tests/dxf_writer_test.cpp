/*
 * Pins down the text that write_sample_dxf gives for a single floor. Each test describes a floor,
 * `drawn` writes it, cuts off the frame and returns what is left on one line, and the test
 * compares that with literal codes and values. The frame holds the dimension line and its label
 * too, which are the same for the floors used here.
 */
#include <string>

#include <gtest/gtest.h>

#include "base/text.h"
#include "building/dxf/writer.h"

namespace quenro::building {
namespace {

// What is drawn for one floor, with "|" for a line break, between the parts that every file has.
std::string drawn(const Floor& floor) {
    const auto text = replace_all(write_sample_dxf({.floors = {floor}}), "\n", "|");
    // Both cuts go through value(), so a file with another frame can't pass for an empty drawing.
    const auto rest = strip_prefix(text, "0|SECTION|2|HEADER|9|$INSUNITS|70|4|0|ENDSEC|0|SECTION|2|ENTITIES|");
    const auto body = strip_suffix(rest.value(),
                                   "0|LINE|8|DIM|10|0.0|20|-1200.0|11|10000.0|21|-1200.0|"
                                   "0|TEXT|8|DIM|10|5000|20|-1100|40|250|1|10000|0|ENDSEC|0|EOF|");
    return std::string(body.value());
}

TEST(DxfWriter, DrawsFacesInOrderOfPlaceAndSymbolsInOrderOfTheList) {
    // The wall points up, so its left side is at negative x. The faces leave out 500 to 1300 and
    // then 2000 to 2500, but the passage's symbol comes first, as in the list. The window's lines
    // lie a third of the way from the middle to each face: 100 / 3 is 33.3.
    const Wall wall{.start = {0, 0},
                    .end = {0, 3000},
                    .thickness = 200,
                    .openings = {{.offset = 2000, .width = 500, .kind = Kind::Passage},
                                 {.offset = 500, .width = 800, .kind = Kind::Window}}};
    EXPECT_EQ(drawn({.walls = {wall}}),
              "0|LINE|8|WALL|10|100.0|20|0.0|11|100.0|21|500.0|"
              "0|LINE|8|WALL|10|-100.0|20|0.0|11|-100.0|21|500.0|"
              "0|LINE|8|WALL|10|100.0|20|1300.0|11|100.0|21|2000.0|"
              "0|LINE|8|WALL|10|-100.0|20|1300.0|11|-100.0|21|2000.0|"
              "0|LINE|8|WALL|10|100.0|20|2500.0|11|100.0|21|3000.0|"
              "0|LINE|8|WALL|10|-100.0|20|2500.0|11|-100.0|21|3000.0|"
              "0|LINE|8|WALL|10|100.0|20|2000.0|11|-100.0|21|2000.0|"
              "0|LINE|8|WALL|10|100.0|20|2500.0|11|-100.0|21|2500.0|"
              "0|LINE|8|DOOR|10|-100.0|20|2000.0|11|-600.0|21|2000.0|"
              "0|ARC|8|DOOR|10|-100.0|20|2000.0|40|500.0|50|90.00|51|180.00|"
              "0|LINE|8|WALL|10|100.0|20|500.0|11|-100.0|21|500.0|"
              "0|LINE|8|WALL|10|100.0|20|1300.0|11|-100.0|21|1300.0|"
              "0|LINE|8|WINDOW|10|33.3|20|500.0|11|33.3|21|1300.0|"
              "0|LINE|8|WINDOW|10|-33.3|20|500.0|11|-33.3|21|1300.0|");
}

TEST(DxfWriter, SwingsCounterClockwiseAcrossHalfATurn) {
    // The hinge is at 2000 - 500 = 1500, on the left face at y = -100. The arc starts along the
    // wall at 180 degrees, and its end, a quarter turn on, is written as -90 and not as 270.
    const Wall westwards{.start = {2000, 0}, .thickness = 200, .openings = {{.offset = 500, .width = 900}}};
    EXPECT_TRUE(
        drawn({.walls = {westwards}}).ends_with("0|ARC|8|DOOR|10|1500.0|20|-100.0|40|900.0|50|180.00|51|-90.00|"));
}

TEST(DxfWriter, KeepsTheFileWellFormed) {
    // A line break inside a name would end the value, and the 0 and EOF after it would read as the
    // end of the file, so each break character becomes a space. A wall without length has no
    // direction, and not even its opening is drawn.
    const Wall no_length{.start = {5, 5}, .end = {5, 5}, .thickness = 200, .openings = {{.width = 900}}};
    const Room room{.name = "Hall\r\n0\nEOF", .label_point = {1.25, -0.04}};
    EXPECT_EQ(drawn({.walls = {no_length}, .rooms = {room}}), "0|TEXT|8|TEXT|10|1.2|20|-0.0|40|250|1|Hall  0 EOF|");
}

}  // namespace
}  // namespace quenro::building
