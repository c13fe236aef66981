// `building_bench draw` prints the plan of a block of rooms; `building_bench import` imports the plan on its standard
// input and prints how many walls, doors and windows it found.

#include <iostream>
#include <sstream>
#include <string_view>

#include <fmt/format.h>

#include "building/dxf/writer.h"
#include "building/recognize/recognize.h"

namespace quenro::building {
namespace {

// 1,000 rooms of two walls each. They stand apart, so that no two walls merge: the worst case for recognition.
Building block_of_rooms() {
    constexpr int rows = 25;
    constexpr int columns = 40;
    constexpr double side = 4000;
    constexpr double pitch = 7000;

    Floor floor;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const Point corner{column * pitch, row * pitch};
            const auto wall = [&](Point run, Kind kind) {
                return Wall{.start = corner,
                            .end = corner + run,
                            .thickness = 200,
                            .openings = {{.offset = 1500, .width = 900, .kind = kind}}};
            };
            floor.walls.push_back(wall({side, 0}, Kind::Door));
            floor.walls.push_back(wall({0, side}, Kind::Window));
            floor.rooms.push_back({.name = "Office", .label_point = corner + Point{side, side} / 2});
        }
    }
    return {.floors = {floor}};
}

}  // namespace
}  // namespace quenro::building

int main(int argc, char** argv) {
    using namespace quenro::building;

    if (argc == 2 && std::string_view(argv[1]) == "draw") {
        std::cout << write_sample_dxf(block_of_rooms());
        return 0;
    }

    std::ios::sync_with_stdio(false);
    std::ostringstream text;
    text << std::cin.rdbuf();
    const auto found = count_elements(import_dxf(text.view(), home_options));
    fmt::print("{} {} {}", found.walls, found.doors, found.windows);
}
