/*
 * Tests the DXF reader on small files written inline, with `|` between lines, and compares what it
 * reads as short strings. Most cases pass through `file_with`, `read` and `items_of`, so an
 * expected item reads as its layer, a colon and its rounded shape. The last test checks instead
 * that blocks which multiply stop at the reader's limits.
 */
#include <cmath>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/text.h"
#include "building/dxf/decoder.h"
#include "building/dxf/reader.h"

namespace quenro::building {
namespace {

using testing::ElementsAre;

// The files in these tests have "|" for a line break.
DxfDrawing read(std::string_view groups) {
    return read_dxf(replace_all(groups, "|", "\n"));
}

// Both arguments must end in `|` unless empty, or the "0" that follows would run into their last
// value.
std::string file_with(std::string_view entities, std::string_view blocks = {}) {
    return fmt::format("0|SECTION|2|BLOCKS|{}0|ENDSEC|0|SECTION|2|ENTITIES|{}0|ENDSEC|0|EOF|", blocks, entities);
}

std::string block(std::string_view name, std::string_view content) {
    return fmt::format("0|BLOCK|2|{}|{}0|ENDBLK|", name, content);
}

std::string repeated(std::string_view text, std::size_t times) {
    return join(std::vector(times, text), "");
}

// Rounding to whole numbers hides the noise of rotations and, as the result is an integer, cannot
// print "-0".
std::string show(double number) {
    return std::to_string(std::lround(number));
}
std::string show(Point point) {
    return show(point.x) + "," + show(point.y);
}
std::string show(const DxfLine& line) {
    return show(line.a) + " " + show(line.b);
}
std::string show(const DxfText& text) {
    return fmt::format("'{}' {} h{}", text.text, show(text.position), text.height);
}
std::string show(const DxfArc& arc) {
    return fmt::format("{} r{} {}..{}", show(arc.center), show(arc.radius), show(arc.start_angle), show(arc.end_angle));
}

// The visit picks a `show` by the type of the shape, so a new kind of shape needs its own
// overload.
std::vector<std::string> items_of(const DxfDrawing& drawing) {
    std::vector<std::string> items;
    for (const DxfItem& item : drawing.items) {
        items.push_back(item.layer + ": " + std::visit([](const auto& shape) { return show(shape); }, item.shape));
    }
    return items;
}

// Fields that a case leaves out are empty, so one without `items` expects the reader to find
// nothing.
struct Case {
    const char* name;
    std::string entities;
    std::string blocks;
    std::vector<std::string> items;
};

void expect_items(const std::vector<Case>& cases) {
    for (const auto& [name, entities, blocks, items] : cases) {
        EXPECT_EQ(items_of(read(file_with(entities, blocks))), items) << name;
    }
}

TEST(DxfReader, ToleratesUntidyFiles) {
    // These must all give the same single line. They try padding and carriage returns, group codes
    // that are no usable number, a file that breaks off before a value, and entities or groups
    // outside their proper place. Coordinates that are not given read as 0.
    const char* files[] = {
        "  0\r|SECTION\r|  2\r|ENTITIES \r|  0\r|LINE\r| +10\r| 5.0\r|  0\r|ENDSEC\r|",
        "0|SECTION|2|ENTITIES|0|LINE|ten|7|99999999999|7|10|5",
        "0|SECTION|2|ENTITIES|0|LINE|10|5|20",
        "0|SECTION|2|ENTITIES|0|LINE|0|ENDSEC|0|SECTION|2|ENTITIES|10|3|0|LINE|10|5|0|ENDSEC|0|LINE|0|SECTION",
    };
    for (const char* file : files) EXPECT_THAT(items_of(read(file)), ElementsAre("0: 5,0 0,0")) << file;

    EXPECT_TRUE(read("").items.empty());
    EXPECT_TRUE(read("%PDF-1.7|\xFF\xFE|0").items.empty());
}

TEST(DxfReader, TakesTheFirstUnitCode) {
    EXPECT_EQ(read("9| $INSUNITS|70| 6|9|$INSUNITS|70|1").units, 6);
    // An unreadable first value still counts as the first: the units stay 0 and the later 1 is not
    // used.
    EXPECT_EQ(read("9|$INSUNITS|70|x|9|$INSUNITS|70|1").units, 0);
    EXPECT_EQ(read("9|$INSUNITS").units, 0);
}

// An unreadable coordinate reads as 0 even if a good one follows: after "12mm", the 3 is not used.
// The flags 129 are 128 + 1, and the 1 closes the polyline, hence its third segment. In the last
// case the bad x is dropped but its y is not, so 8 is paired with 1 and 9 with 2.
TEST(DxfReader, DecodesShapes) {
    expect_items({
        {.name = "only the first pair counts, and only when it is a number throughout",
         .entities = "0|LINE|8| A |10|12mm|10|3|20|1e2|11|1,5|21|-.5e1|",
         .items = {"A: 0,100 0,-5"}},
        {.name = "unknown kinds", .entities = "0|line|0|HATCH|0|VERTEX|10|1|"},
        {.name = "circle", .entities = "0|CIRCLE|10|1|20|2|40|500|50|45|", .items = {"0: 1,2 r500 0..360"}},
        {.name = "arc", .entities = "0|ARC|40|500|50|270|51|360|", .items = {"0: 0,0 r500 -90..0"}},
        {.name = "polyline, on its own layer",
         .entities = "0|POLYLINE|8|A|70|129|0|VERTEX|8|B|0|VERTEX|10|9|0|VERTEX|20|9|0|SEQEND|0|VERTEX|10|4|",
         .items = {"A: 0,0 9,0", "A: 9,0 0,9", "A: 0,9 0,0"}},
        {.name = "two vertices never close",
         .entities = "0|LWPOLYLINE|70|1|10|0|20|0|10|9|20|0|",
         .items = {"0: 0,0 9,0"}},
        {.name = "open, an unreadable x shifting the rest",
         .entities = "0|LWPOLYLINE|70|nan|10|0|20|0|10|x|20|1|10|8|20|2|10|9|20|3|",
         .items = {"0: 0,0 8,1", "0: 8,1 9,2"}},
    });
}

TEST(DxfReader, DecodesTexts) {
    // The literal with \xFC is split because the "c" after it would be read as another hex digit.
    // In "formatting" the font code is cut in two by a group boundary, so the parts must be joined
    // before the codes are removed.
    expect_items({
        {.name = "parts",
         .entities = "0|TEXT|3| Living |1|{room} |10|1|20|2|40|250|",
         .items = {"0: 'Living {room}' 1,2 h250"}},
        {.name = "empty", .entities = "0|TEXT|", .items = {"0: '' 0,0 h0"}},
        {.name = "not UTF-8",
         .entities = "0|TEXT|1|K\xFC"
                     "che|",
         .items = {"0: 'K\uFFFDche' 0,0 h0"}},
        {.name = "formatting",
         .entities = R"(0|MTEXT|3|{\fArial|1|,b0;Living}\Proom|)",
         .items = {"0: 'Living room' 0,0 h0"}},
        {.name = "escapes", .entities = R"(0|MTEXT|1|\\\{\L\厨\|)", .items = {R"(0: '\{L厨' 0,0 h0)"}},
        {.name = "an unfinished code", .entities = R"(0|MTEXT|1|Bath\H2.5|)", .items = {"0: 'Bath' 0,0 h0"}},
    });
}

// In the first case the line's end (110, 10) loses the base (10, 0), giving (100, 10), is scaled
// to (200, 30), turned to (-30, 200) and moved to (970, 200). The arc's radius takes the mean
// scale, 40 * 2.5 = 100, and its end of 45 degrees becomes 56 under the uneven scale, then 146
// after the turn. The block that places itself yields eight lines, one for each level that is
// expanded.
TEST(DxfReader, ExpandsBlocks) {
    expect_items({
        {.name = "base, scale, rotation, position",
         .entities = "0|INSERT|2|B|10|1000|41|2|42|3|50|90|",
         .blocks = block("B", "10|10|0|LINE|11|110|21|10|0|ARC|10|10|40|50|51|45|0|TEXT|1|a|10|20|40|7|"),
         .items = {"0: 1000,-20 970,200", "0: 1000,0 r100 90..146", "0: 'a' 1000,20 h7"}},
        {.name = "the inner placement applies first",
         .entities = "0|INSERT|8|WALL|2|outer|50|90|",
         .blocks = block("outer", "0|INSERT|2|inner|10|100|") + block("inner", "0|LINE|11|5|"),
         .items = {"WALL: 0,100 0,105"}},
        {.name = "only layer 0 inherits",
         .entities = "0|INSERT|8|WALL|2|B|",
         .blocks = block("B", "0|LINE|8|0|0|LINE|8|DOOR|0|LINE|8| |"),
         .items = {"WALL: 0,0 0,0", "DOOR: 0,0 0,0", ": 0,0 0,0"}},
        {.name = "unknown, unclosed and redefined blocks",
         .entities = "0|INSERT|2|none|0|INSERT|2|open|0|INSERT|2|B|",
         .blocks = "0|ENDBLK|0|BLOCK|2|open|0|LINE|" + block("B", "0|LINE|10|1|") + block("B", "0|LINE|10|2|"),
         .items = {"0: 2,0 0,0"}},
        {.name = "a block that places itself",
         .entities = "0|INSERT|2|B|",
         .blocks = block("B", "0|LINE|0|INSERT|2|B|"),
         .items = std::vector<std::string>(8, "0: 0,0 0,0")},
    });
}

TEST(DxfReader, StopsBlocksThatMultiply) {
    // Each B holds its payload and 20 more of itself, so without a limit the count would grow
    // twentyfold with every level.
    const auto bomb = [](const std::string& payload) {
        return read(file_with("0|INSERT|2|B|0|LINE|8|after|", block("B", payload + repeated("0|INSERT|2|B|", 20))));
    };

    const auto many = bomb("0|LINE|");
    // One line comes with 20 inserts, so about one visited entity in 21 yields an item.
    EXPECT_NEAR(many.items.size(), max_visited_entities / 21.0, 10);
    // The line on layer "after" follows the insert, so it would be last if the reader had gone on
    // past the limit.
    EXPECT_EQ(many.items.back().layer, "0");

    // Few entities can still be large, or give a long layer name to many segments.
    const std::string megabyte(1 << 20, 'a');
    // The shift by 20 turns bytes into megabytes: each visit costs at least one, so there can't be
    // more items than that.
    EXPECT_LE(bomb("0|TEXT|5|" + megabyte + "|").items.size(), max_visited_bytes >> 20);
    // A polyline of 100 points has 99 segments, and each carries the long layer name, so the limit
    // has to count the name for each segment.
    EXPECT_LE(bomb("0|LWPOLYLINE|8|" + megabyte + "|" + repeated("10|0|20|0|", 100)).items.size(),
              max_visited_bytes >> 20);
}

}  // namespace
}  // namespace quenro::building
