#pragma once

#include <span>
#include <vector>

#include "building/model.h"
#include "model/scene.h"
#include "site/site.h"

namespace quenro::gallery {

// Maple House as a show home to walk through, with a point to click in each room: the shell and the home page.
Site build_showroom3d_site();

// Appends About and Contact, and points the header at them.
void add_showroom3d_pages(Site& site);

// A point at each room's label, in the model's metres. A room that has no story here keeps its name from the plan.
std::vector<Exhibit> room_exhibits(std::span<const building::Room> rooms);

}  // namespace quenro::gallery
