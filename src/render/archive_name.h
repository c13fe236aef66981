#pragma once

#include <string>
#include <string_view>

namespace quenro {

// The slug of a site's name, or "quenro-site" when it has none. Its downloads unpack into a folder of this name, and
// its React project takes it as the package's name.
std::string archive_folder_name(std::string_view site_name);

}  // namespace quenro
