#pragma once

#include "base/files.h"

namespace quenro {

// An empty folder for one test.
TemporaryFolder scratch_folder();

}  // namespace quenro
