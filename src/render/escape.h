#pragma once

#include <string>
#include <string_view>

namespace quenro {

// Makes a text safe between tags and inside double quotes. The apostrophe stays as it is.
std::string escape_html(std::string_view text);

// The text as a JSON string literal, which is a JavaScript one too.
std::string json_string(std::string_view text);

}  // namespace quenro
