#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quenro {

// The standard alphabet, with padding.
std::string base64_encode(std::string_view bytes);

// Takes only what `base64_encode` writes.
std::optional<std::string> base64_decode(std::string_view text);

// Skips every byte outside the alphabet, padding included, and drops the bits left over at the end.
std::string base64_decode_lenient(std::string_view text);

}  // namespace quenro
