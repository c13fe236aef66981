#pragma once

// What host mode and desktop mode both need of the computer that they run on.

#include <string>

#include "base/files.h"
#include "base/process.h"

namespace quenro {

// Makes and gives the folder that QUENRO_DESKTOP_DATA names, or else ours in the user's data folder.
Result<Path> personal_data_folder();

// Has the system open a web address in the user's usual browser.
Result<ChildProcess> start_opener(const std::string& url);

}  // namespace quenro
