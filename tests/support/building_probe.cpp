// Lets the outside verifiers reach the building library, which no command of the program exposes.

#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "building/dxf/writer.h"
#include "building/glb.h"
#include "building/recognize/recognize.h"
#include "building/sample.h"
#include "json/value.h"

namespace quenro::building {
namespace {

Building import_standard_input() {
    // Stream buffer iterators take the bytes as they are, whitespace included; the empty braces
    // make the end iterator, so this reads until the input ends.
    return import_dxf(std::string(std::istreambuf_iterator<char>(std::cin), {}), home_options);
}

json::Object describe(const Floor& floor) {
    // Indexed by the enumerator's number, so the order here must match that of the enum, and a new
    // kind needs its name added.
    constexpr std::string_view kinds[] = {"door", "window", "passage"};

    json::Array walls;
    for (const Wall& wall : floor.walls) {
        json::Array openings;
        for (const Opening& opening : wall.openings) {
            // Values go by position, as in ["door",0.5,0.9], so whoever reads this output depends
            // on their order.
            openings.emplace_back(json::Array{kinds[std::to_underlying(opening.kind)], opening.offset, opening.width});
        }
        walls.emplace_back(json::Object{{"line", json::Array{wall.start.x, wall.start.y, wall.end.x, wall.end.y}},
                                        {"thickness", wall.thickness},
                                        {"openings", openings}});
    }

    json::Array rooms;
    for (const Room& room : floor.rooms)
        rooms.emplace_back(json::Array{room.name, room.label_point.x, room.label_point.y});
    return {{"walls", walls}, {"rooms", rooms}};
}

}  // namespace
}  // namespace quenro::building

int main(int argc, char** argv) {
    using namespace quenro::building;

    // With no argument or more than one, the job is empty and matches nothing, which leads to the
    // usage text and exit code 2.
    const std::string_view job = argc == 2 ? argv[1] : "";
    if (job == "sample-glb") {
        std::cout << building_to_glb(sample_building());
    } else if (job == "sample-dxf") {
        std::cout << write_sample_dxf(sample_building());
    } else if (job == "import-glb") {
        std::cout << building_to_glb(import_standard_input());
    } else if (job == "import-json") {
        // Describes the first floor alone, and there must be one for front to refer to.
        std::cout << describe(import_standard_input().floors.front());
    } else {
        std::cerr << "usage: building_probe sample-glb | sample-dxf | import-glb | import-json\n";
        return 2;
    }
}
