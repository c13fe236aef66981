/*
 * Builds answers as server-sent events and takes requests apart. One helper frames each event as
 * text, message_events joins them in the order of a whole answer, and event_stream cuts the joined
 * text into the pieces that a FakeService sends. In the other direction, Asked parses a recorded
 * request and picks out its prompts and settings.
 */
#include "support/fake_claude.h"

#include <fmt/format.h>

#include "base/text.h"
#include "json/json.h"
#include "support/results.h"

namespace quenro {
namespace {

using json::Object;

// Not tied to where events end, so a piece can stop inside a line: 150 bytes go out as 61, 61 and
// 28.
constexpr size_t chunk_bytes = 61;

std::string event(std::string_view type, Object payload) {
    payload.set("type", type);
    return fmt::format("event: {}\ndata: {}\n\n", type, json::write(payload));
}

}  // namespace

std::string start_event() {
    const Object usage{{"input_tokens", 1200}, {"output_tokens", 1}};
    return event("message_start", {{"message", Object{{"model", "fake-model"}, {"usage", usage}}}});
}

std::string text_event(std::string_view text) {
    return event("content_block_delta", {{"delta", Object{{"type", "text_delta"}, {"text", text}}}});
}

std::string error_event(std::string_view message) {
    return event("error", {{"error", Object{{"type", "overloaded_error"}, {"message", message}}}});
}

std::string message_events(std::string_view text, std::string_view stop_reason) {
    // The second text event starts where this one really ends, so nothing is lost if first_bytes
    // gives less than half.
    const auto beginning = first_bytes(text, text.size() / 2);
    return start_event() + event("ping", {}) +
           event("content_block_delta", {{"delta", Object{{"type", "thinking_delta"}, {"thinking", "Let me see."}}}}) +
           text_event(beginning) + text_event(text.substr(beginning.size())) +
           event("message_delta",
                 {{"delta", Object{{"stop_reason", stop_reason}}}, {"usage", Object{{"output_tokens", 800}}}}) +
           event("message_stop", {});
}

FakeAnswer event_stream(std::string_view events, FakeAnswer::Ending ending) {
    FakeAnswer answer{.headers = {{"content-type", "text/event-stream"}}, .ending = ending};
    for (size_t at = 0; at < events.size(); at += chunk_bytes)
        answer.pieces.emplace_back(events.substr(at, chunk_bytes));
    return answer;
}

FakeAnswer claude_answer(const json::Value& answer) {
    return event_stream(message_events(json::write(answer)));
}

// The struct declares the body first, so it is parsed before the other members read from it. The
// text comes from the last content block of the first message.
Asked::Asked(const Request& call)
    : body(must(json::parse(call.body))),
      system(body["system"].string_or()),
      text(body["messages"][0]["content"].items().back()["text"].string_or()),
      effort(body["output_config"]["effort"].string_or()),
      schema(body["output_config"]["format"]["schema"]) {}

}  // namespace quenro
