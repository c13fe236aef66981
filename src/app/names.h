#pragma once

// Rules for the names and addresses that people give us.

#include <string_view>

#include "base/result.h"

namespace quenro {

// 1 to 64 ASCII letters, digits and "-": safe as a file name and in an address.
bool valid_id(std::string_view text);

// For a new account, whose name becomes part of its sites' addresses.
Result<void> check_site_name(std::string_view name);

// White space around the text is ignored.
bool looks_like_email(std::string_view text);

// Begins with "http://" or "https://".
bool is_web_address(std::string_view text);

// The editor answers at the top, and one level below "/sites/". `path` is decoded.
bool is_editor_path(std::string_view path);

}  // namespace quenro
