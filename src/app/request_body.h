#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/result.h"
#include "json/value.h"
#include "net/request.h"

namespace quenro {

// Bodies are read before their senders are known. This is far more than any holds that isn't a site's document or
// tables, and few enough that a stranger's costs little.
inline constexpr size_t most_body_values = 100'000;
// What a site's document claims at most. The budget has room for that beside the largest body, so waiting helps.
inline constexpr size_t most_claimed_values = 8'000'000;

// To be called before the body is read as JSON: 503 when the server has no room for all the values that it may hold.
Result<void, Refusal> claim_memory_for_json(const Request& request, size_t most_values = most_claimed_values);

// The body of an editor's request: 415 without a JSON content type, 400 when it isn't JSON or has too many values.
Result<json::Value, Refusal> json_body(const Request& request, size_t most_values = most_body_values);

// The body of a visitor's request, whatever its content type: null when it isn't JSON, or there is no room for it.
json::Value visitor_body(const Request& request);

// A member as someone typed it: without control characters other than the line feed, cut to `most_chars`, then
// trimmed. Empty when it is missing or no text.
std::string json_text_field(const json::Value& object, std::string_view key, size_t most_chars);

}  // namespace quenro
