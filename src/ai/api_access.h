#pragma once

// Where the Messages API is and the key to it, as the environment has them. For the server and commands alike.

#include <optional>
#include <string>

namespace quenro::ai {

// Without a last "/".
std::string claude_url();

// From ANTHROPIC_API_KEY, else from the file that QUENRO_KEY_FILE names or, when it names none, from
// ~/.quenro/anthropic-key.
std::optional<std::string> claude_key();

}  // namespace quenro::ai
