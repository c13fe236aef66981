/*
 * Puts a streamed answer together from server-sent events. Bytes gather in `pending_` until an
 * empty line closes an event; its data lines are then parsed as JSON and folded into the one
 * message.
 */
#include "ai/message_stream.h"

#include "base/text.h"
#include "json/reader.h"

namespace quenro::ai {
namespace {

constexpr std::string_view event_end = "\n\n";

}  // namespace

void MessageStream::take(std::string_view piece) {
    // What is pending has been searched, except for an end that straddles the two.
    const size_t searched = pending_.empty() ? 0 : pending_.size() - 1;
    pending_ += piece;

    // With 10 bytes pending, the search starts at 9, so a "\n" at the end of the old piece pairs
    // with one at the start of the new.
    size_t start = 0;
    for (size_t end = pending_.find(event_end, searched); end != std::string::npos;
         end = pending_.find(event_end, start)) {
        read_event(std::string_view(pending_).substr(start, end - start));
        start = end + event_end.size();
    }
    // The views given to `read_event` point into this buffer, so it is cut only after the loop.
    pending_.erase(0, start);
}

void MessageStream::read_event(std::string_view event) {
    for (const auto line : split_lines(event)) {
        const auto data = strip_prefix(line, "data: ");
        if (!data || message_.error) continue;
        // The event is complete here, so a character split between two pieces is whole again
        // before its UTF-8 is checked.
        if (const auto payload = json::parse(lossy_utf8(*data))) apply(*payload);
    }
}

void MessageStream::apply(const json::Value& payload) {
    const auto type = payload["type"].as_string();
    const auto& delta = payload["delta"];

    if (type == "message_start") {
        message_.model = payload["message"]["model"].string_or();
        message_.input_tokens = payload["message"]["usage"]["input_tokens"].u64_or();
    } else if (type == "content_block_delta") {
        if (delta["type"].as_string() == "text_delta") message_.text += delta["text"].as_string().value_or("");
    } else if (type == "message_delta") {
        message_.stop_reason = delta["stop_reason"].string_or(message_.stop_reason);
        // The API reports a running total, so the count replaces the former one instead of being
        // added.
        message_.output_tokens = payload["usage"]["output_tokens"].u64_or(message_.output_tokens);
    } else if (type == "error") {
        message_.error = payload["error"]["message"].string_or("an error");
    }
}

}  // namespace quenro::ai
