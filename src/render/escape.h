#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quenro {

// Makes a text safe between tags and inside double quotes. The apostrophe stays as it is.
std::string escape_html(std::string_view text);
// The same, added at the end of `out`.
void append_escaped_html(std::string& out, std::string_view text);

// The size of what `escape_html` would give.
std::size_t escaped_html_size(std::string_view text);

// The text as a JSON string literal, which is a JavaScript one too.
std::string json_string(std::string_view text);

}  // namespace quenro
