#pragma once

#include <optional>
#include <string>

namespace quenro {

// The variable's text as it stands, or nothing when it is unset or blank.
std::optional<std::string> environment_text(const char* name);

}  // namespace quenro
