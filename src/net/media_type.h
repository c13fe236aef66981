#pragma once

#include <string_view>

namespace quenro {

// The `content-type` for a file name, by its extension in any case; "application/octet-stream" for an unknown one.
std::string_view media_type_of(std::string_view file_name);

}  // namespace quenro
