#pragma once

#include <cstddef>

#include "base/files.h"
#include "cli/commands.h"

namespace quenro {

// The front end's folder: "web" in the working folder if there is one, else the one that came with the program.
Path default_web_folder();

// The argument at `position` if it was given, else the default.
Path web_folder(Arguments arguments, size_t position);

}  // namespace quenro
