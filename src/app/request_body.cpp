/*
 * Reads JSON bodies, claiming memory by a cheap count of the text before parsing it; editors'
 * requests get a refusal on failure, visitors' just null.
 */
#include "app/request_body.h"

#include <algorithm>

#include "base/text.h"
#include "json/reader.h"

namespace quenro {
namespace {

// A value takes this much however short its text is, so a body like "[0,0,0" grows many times over when it is read.
constexpr size_t bytes_per_value = 32;

std::unexpected<Refusal> refuse_syntax(const Error& error) {
    return std::unexpected(Refusal{400, "Failed to parse the request body as JSON: " + error.message});
}

}  // namespace

Result<void, Refusal> claim_memory_for_json(const Request& request, size_t most_values) {
    // Every value but the outermost follows one of these, so "[0,0,0" counts 3 and claims 96
    // bytes. Those inside strings count too, which only raises the claim.
    const auto leads_to_value = [](char c) { return c == ',' || c == ':' || c == '[' || c == '{'; };
    const auto values = static_cast<size_t>(std::ranges::count_if(request.body, leads_to_value));
    return request.claim_memory(bytes_per_value * std::min(values, most_values));
}

Result<json::Value, Refusal> json_body(const Request& request, size_t most_values) {
    TRY(request.require_json_content());
    TRY(claim_memory_for_json(request, most_values));
    auto body = json::parse(request.body, most_values);
    if (!body) return refuse_syntax(body.error());
    return std::move(*body);
}

json::Value visitor_body(const Request& request) {
    // A failed claim looks the same to the caller as a body that isn't JSON.
    if (!claim_memory_for_json(request, most_body_values)) return nullptr;
    return json::parse(request.body, most_body_values).value_or(nullptr);
}

std::string json_text_field(const json::Value& object, std::string_view key, size_t most_chars) {
    const auto text = object[key].as_string().value_or("");
    // Filtered before the cut, so dropped characters use up none of `most_chars`: "a\tb" cut to 2
    // gives "ab".
    return take_chars(filter_chars(text, [](char32_t c) { return c == '\n' || !is_control(c); }), most_chars);
}

}  // namespace quenro
