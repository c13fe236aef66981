#pragma once

#include "building/model.h"

namespace quenro::building {

// The built-in "Sample flat": one floor of 10 by 8 metres with five rooms.
Building sample_building();

}  // namespace quenro::building
