#pragma once

// A designer's `chat_people`, who are visitors, shop customers and staff alike, and their `chat_tokens`.
// Tokens arrive as the browser holds them, and only their digests are stored.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db.h"

namespace quenro {

struct ChatPerson {
    // Longer than a long poll waits, so that an open page keeps its person there.
    static constexpr int64_t presence_seconds = 45;

    int64_t id = 0;
    std::string name;
    bool staff = false;
    int64_t seen = 0;  // the time of their last request; 0 is never
    bool away = false;

    bool was_just_seen(int64_t now) const { return seen > now - presence_seconds; }
    bool is_online(int64_t now) const { return was_just_seen(now) && !away; }
};

// These two find nobody of another site, and nobody who is gone.
DbResult<std::optional<ChatPerson>> chat_person(DesignerDb& db, std::string_view site, int64_t person_id);
DbResult<std::optional<ChatPerson>> chat_person_by_token(DesignerDb& db, std::string_view site, std::string_view token);

// The id of a shop customer's latest person, or of a staff member's.
DbResult<std::optional<int64_t>> customer_chat_person(DesignerDb& db, std::string_view site, int64_t customer_id);
DbResult<std::optional<int64_t>> staff_chat_person(DesignerDb& db, std::string_view site, int64_t staff_id);

// Both give the new id. `customer_id` is 0 for a visitor without an account.
DbResult<int64_t> insert_chat_visitor(DesignerDb& db, std::string_view site, std::string_view name,
                                      int64_t customer_id);
DbResult<int64_t> insert_chat_staff_person(DesignerDb& db, std::string_view site, int64_t staff_id,
                                           std::string_view name);

DbResult<> chat_person_back(DesignerDb& db, int64_t person_id);
DbResult<> chat_person_rejoin(DesignerDb& db, int64_t person_id, std::string_view name);
DbResult<> set_chat_seen(DesignerDb& db, int64_t person_id, int64_t now);
DbResult<> set_chat_away(DesignerDb& db, int64_t person_id, bool away);

DbResult<> insert_chat_token(DesignerDb& db, std::string_view token, int64_t person_id);
// Whether there was one.
DbResult<bool> delete_chat_token(DesignerDb& db, std::string_view token);

// Someone in another person's list.
struct ChatContact {
    ChatPerson person;
    int64_t unread = 0;
    std::optional<int64_t> last_message_id;  // between the two
};

// The staff and, for staff, also the visitors who have any message. At most 500: those with unread messages first,
// then who is online, then by the latest message.
DbResult<std::vector<ChatContact>> chat_contacts(DesignerDb& db, std::string_view site, const ChatPerson& viewer,
                                                 int64_t now);

}  // namespace quenro
