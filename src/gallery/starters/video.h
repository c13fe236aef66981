#pragma once

#include "site/site.h"

namespace quenro::gallery {

// Open Frame, a channel of short films with a watch page for each.
Site build_video_site();

}  // namespace quenro::gallery
