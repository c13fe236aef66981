#include "app/request_body.h"

#include "base/text.h"
#include "json/reader.h"

namespace quenro {

Result<json::Value, Refusal> json_body(const Request& request) {
    TRY(request.require_json_content());
    auto body = json::parse(request.body);
    if (!body) return refuse_syntax(body.error());
    return std::move(*body);
}

json::Value visitor_body(const Request& request) {
    return json::parse(request.body).value_or(nullptr);
}

std::string json_text_field(const json::Value& object, std::string_view key, size_t most_chars) {
    const auto text = object[key].as_string().value_or("");
    return take_chars(filter_chars(text, [](char32_t c) { return c == '\n' || !is_control(c); }), most_chars);
}

std::unexpected<Refusal> refuse_syntax(const Error& error) {
    return std::unexpected(Refusal{400, "Failed to parse the request body as JSON: " + error.message});
}

std::unexpected<Refusal> refuse_shape(const Error& error) {
    return std::unexpected(Refusal{422, "Failed to deserialize the JSON body into the target type: " + error.message});
}

}  // namespace quenro
