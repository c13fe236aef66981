#pragma once

#include "site/site.h"

namespace quenro::gallery {

// Harbor TV, a local station: a live player, the day's schedule and its shows.
Site build_tv_site();

}  // namespace quenro::gallery
