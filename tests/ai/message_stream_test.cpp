/*
 * Feeds event streams to `MessageStream` and compares the message that it has built up. One test
 * cuts the same stream at each possible byte, to show that the cuts leave no trace in the result.
 * The other gives it odd or broken events whole, to show which of them count.
 */
#include "ai/message_stream.h"

#include <gmock/gmock.h>

#include "support/fake_claude.h"

namespace quenro::ai {
namespace {

Message read_pieces(std::initializer_list<std::string_view> pieces) {
    MessageStream stream;
    for (const auto piece : pieces) stream.take(piece);
    return stream.message();
}

TEST(MessageStream, ReadsTheSameWhereverTheStreamIsCut) {
    // Apart from the text, these values have to match what `message_events` writes into its
    // events.
    const Message expected{.model = "fake-model",
                           .text = "é 茶 🙂\n\nend",
                           .stop_reason = "end_turn",
                           .input_tokens = 1200,
                           .output_tokens = 800};
    const auto events = message_events(expected.text);

    MessageStream byte_by_byte;
    // Cuts also fall inside line ends and inside characters of several bytes, such as "é", so the
    // stream has to hold back an unfinished piece.
    for (size_t cut = 0; cut < events.size(); ++cut) {
        ASSERT_EQ(read_pieces({events.substr(0, cut), events.substr(cut)}), expected) << "cut at " << cut;
        byte_by_byte.take(events.substr(cut, 1));
    }
    EXPECT_EQ(byte_by_byte.message(), expected);
}

TEST(MessageStream, AppliesOnlyWhatIsWholeAndUnderstood) {
    // Has no line end, so that each case can add its own: a blank line closes an event, and with a
    // single "\n" the delta isn't applied.
    const std::string delta = R"(data: {"type":"content_block_delta","delta":{"type":"text_delta","text":"a"}})";
    const struct {
        std::string name;
        std::string events;
        Message expected;
    } cases[] = {
        {"a line that ends in CR LF", delta + "\r\n\n", {.text = "a"}},
        {"an event that is never closed", delta + "\n", {}},
        {"data that isn't JSON", "data: [DONE]\n: comment\n\n" + delta + "\n\n", {.text = "a"}},
        {"another kind of delta",
         R"(data: {"type":"content_block_delta","delta":{"type":"citations_delta","text":"a"}})"
         "\n\n",
         {}},
        {"bytes that aren't UTF-8",
         "data: {\"type\":\"content_block_delta\",\"delta\":{\"type\":\"text_delta\",\"text\":\"\xFF\"}}\n\n",
         {.text = "\uFFFD"}},
        {"a bare start resets, a bare delta keeps",
         message_events("") + "data: {\"type\":\"message_start\"}\n\ndata: {\"type\":\"message_delta\"}\n\n",
         {.stop_reason = "end_turn", .output_tokens = 800}},
        {"nothing after an error", error_event("first") + delta + "\n\n" + error_event("second"), {.error = "first"}},
        {"an error without words", "data: {\"type\":\"error\"}\n\n", {.error = "an error"}},
    };
    for (const auto& [name, events, expected] : cases) EXPECT_EQ(read_pieces({events}), expected) << name;
}

}  // namespace
}  // namespace quenro::ai
