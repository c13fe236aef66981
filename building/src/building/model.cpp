/*
 * Counts floors, walls and openings by walking through the building; an opening that is not a
 * window counts as a door, and rooms are not counted.
 */
#include "building/model.h"

namespace quenro::building {

ElementCounts count_elements(const Building& building) {
    ElementCounts counts{.floors = building.floors.size()};
    for (const Floor& floor : building.floors) {
        counts.walls += floor.walls.size();
        for (const Wall& wall : floor.walls) {
            for (const Opening& opening : wall.openings)
                ++(opening.kind == Kind::Window ? counts.windows : counts.doors);
        }
    }
    return counts;
}

}  // namespace quenro::building
