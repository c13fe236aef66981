#pragma once

// The client of the Anthropic Messages API. Every call to it goes through `ask_claude`.

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "base/result.h"
#include "base/task.h"
#include "json/value.h"
#include "net/http_client.h"

namespace quenro::ai {

// How to reach the API, on behalf of one request or command.
struct Claude {
    HttpClient& http;
    std::string url;  // without a last "/"
    std::string key;
    std::stop_token stop{};
    // Hears what each call cost, on the caller's pool, also when its answer turns out to be of no use.
    std::function<void(double dollars)> on_billed{};
};

enum class Effort { Low, Medium, High };

struct Picture {
    std::string_view media_type;
    std::string_view bytes;
};

// One message from the user: a text, with or without a picture before it. The views must outlast the call.
struct ClaudeRequest {
    std::string_view system;  // White space at its end isn't sent, so it may be a file's text.
    std::optional<Picture> picture{};
    std::string text;
    json::Value schema;
    Effort effort = Effort::Medium;
};

struct ClaudeUsage {
    uint64_t input = 0;  // tokens
    uint64_t output = 0;
    double dollars = 0;  // rounded to three decimals
    double seconds = 0;  // rounded to a whole number
    std::string model;
};

json::Value usage_to_value(const ClaudeUsage& usage);

struct ClaudeAnswer {
    json::Value value;  // The API holds it to the schema; nothing here checks that.
    ClaudeUsage usage;
};

// Makes one streamed call, never retried, and logs what it cost. It holds no thread while it waits.
// A failure's message is fit to show to the user, and never holds the key.
Task<Result<ClaudeAnswer>> ask_claude(const Claude& claude, ClaudeRequest request);

}  // namespace quenro::ai
