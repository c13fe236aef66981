#pragma once

#include <string>
#include <string_view>

#include "model/text_map.h"

namespace quenro {

// One of our own template files with each "${name}" replaced by its value. Values are not searched for names.
std::string fill_template(std::string_view text, const TextMap& values);

}  // namespace quenro
