#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json/value.h"

namespace quenro::ai {

// What the events of a streamed answer have said so far.
struct Message {
    std::string model;
    std::string text;
    std::string stop_reason;
    uint64_t input_tokens = 0;
    uint64_t output_tokens = 0;
    std::optional<std::string> error;  // The API has given up, and says why.

    bool operator==(const Message&) const = default;
};

// Reads the server-sent events of the Messages API from pieces cut at any byte. An event counts once its closing
// empty line has come. What it doesn't understand is skipped, and so is all that follows an error.
class MessageStream {
public:
    void take(std::string_view piece);

    const Message& message() const { return message_; }

private:
    void read_event(std::string_view event);
    void apply(const json::Value& payload);

    std::string pending_;
    Message message_;
};

}  // namespace quenro::ai
