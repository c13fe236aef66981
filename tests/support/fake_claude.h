#pragma once

// What the Messages API streams, for a FakeService to send.

#include <string>
#include <string_view>

#include "json/value.h"
#include "net/request.h"
#include "support/fake_service.h"

namespace quenro {

// Every fake call reads 1200 tokens and, if it gets to its end, writes 800.
inline constexpr double fake_call_dollars = 0.021;
inline constexpr double fake_input_dollars = 0.005;

std::string start_event();
std::string text_event(std::string_view text);
std::string error_event(std::string_view message);

// All events of an answer, with thinking before its text.
std::string message_events(std::string_view text, std::string_view stop_reason = "end_turn");

// Sends the events in chunks that end anywhere.
FakeAnswer event_stream(std::string_view events, FakeAnswer::Ending ending = FakeAnswer::Ending::Complete);
FakeAnswer claude_answer(const json::Value& answer);

// What a recorded call asked.
struct Asked {
    explicit Asked(const Request& call);

    json::Value body;
    std::string system;
    std::string text;
    std::string effort;
    json::Value schema;
};

}  // namespace quenro
