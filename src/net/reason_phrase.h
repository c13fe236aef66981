#pragma once

#include <string_view>

namespace quenro {

// "Not Found" for 404, and "<unknown status code>" for a status that has no name.
std::string_view reason_phrase(int status);

}  // namespace quenro
