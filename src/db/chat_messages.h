#pragma once

// A designer's `chat_msgs`. A message is read as pages get it: {"id", "from", "to", "text", "pic", "time"}.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/db.h"
#include "json/form.h"

namespace quenro {

struct ChatMessage {
    int64_t from = 0;
    int64_t to = 0;
    std::string text;
    std::string pic;  // a file in the site's chat folder, or empty
    int64_t time = 0;
};

// Gives the new id; nothing, and nothing kept, when the site's project is gone. Committed in a group with the writes
// that come meanwhile.
DbResult<std::optional<int64_t>> insert_chat_message(DesignerDb& db, std::string_view site, const ChatMessage& message);
// Whether a message of the site shows the picture of that name.
DbResult<bool> is_chat_picture_sent(DesignerDb& db, std::string_view site, std::string_view name);
DbResult<> mark_chat_read(DesignerDb& db, std::string_view site, int64_t from_id, int64_t to_id);

// Null when there is none.
DbResult<json::Value> chat_message(DesignerDb& db, int64_t id);
// The newest 200 between two people, oldest first.
DbResult<json::Array> chat_conversation(DesignerDb& db, std::string_view site, int64_t one_id, int64_t other_id);
// The first 200 from or to a person that came after the message `after_id`.
DbResult<json::Array> chat_messages_after(DesignerDb& db, std::string_view site, int64_t person_id, int64_t after_id);
// 0 when the site has none.
DbResult<int64_t> last_chat_message_id(DesignerDb& db, std::string_view site);

// How many people other than staff have written.
DbResult<int64_t> count_chat_writers(DesignerDb& db, std::string_view site);

}  // namespace quenro

namespace quenro::json {

// clang-format off
template <> inline constexpr auto json_form<ChatMessage> = record("ChatMessage",
    key("from", &ChatMessage::from),
    key("to", &ChatMessage::to),
    key("text", &ChatMessage::text),
    key("pic", &ChatMessage::pic),
    key("time", &ChatMessage::time));
// clang-format on

}  // namespace quenro::json
