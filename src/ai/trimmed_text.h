#pragma once

#include <string>

#include "base/text.h"
#include "json/value.h"

namespace quenro::ai {

// A JSON string without the white space around it; empty for any other value.
inline std::string trimmed_text(const json::Value& value) {
    return std::string(trim(value.as_string().value_or("")));
}

}  // namespace quenro::ai
