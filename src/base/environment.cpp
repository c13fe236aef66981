/*
 * Looks up a variable and copies its text, so later environment changes don't reach callers.
 */
#include "base/environment.h"

#include <cstdlib>

#include "base/text.h"

namespace quenro {

std::optional<std::string> environment_text(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || is_blank(value)) return std::nullopt;
    return value;
}

}  // namespace quenro
