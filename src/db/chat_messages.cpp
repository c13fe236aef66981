/*
 * Stores a site's chat messages and reads them back by id, which serves as their order in time. An
 * insert also keeps two summaries up to date, each person's `latest` in `chat_people` and the
 * site's count in `chat_writers`, so that contact lists and the count needn't walk the messages.
 * Code that adds messages another way would leave both behind.
 */
#include "db/chat_messages.h"

#include <algorithm>

#include "db/projects.h"

namespace quenro {
namespace {

constexpr int most_messages = 200;

}  // namespace

DbResult<std::optional<int64_t>> insert_chat_message(DesignerDb& db, std::string_view site,
                                                     const ChatMessage& message) {
    return db.grouped([&]() -> DbResult<std::optional<int64_t>> {
        if (!TRY(project_exists(db, site))) return std::nullopt;
        const auto id = TRY(
            db.insert("INSERT INTO chat_msgs(site, from_id, to_id, text, pic, time) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                      {site, message.from, message.to, message.text, message.pic, message.time}));
        // ranked_contacts picks the most recent visitors by `latest`, so both ends of the message
        // get the new id; staff are listed there regardless.
        TRY(db.execute("UPDATE chat_people SET latest = ?1 WHERE id IN (?2, ?3) AND staff_id IS NULL",
                       {id, message.from, message.to}));
        // `wrote` turns from 0 to 1 once per person. If a visitor sends three messages where n is
        // 4, the first changes a row and makes n 5, and the other two change none.
        if (TRY(db.change("UPDATE chat_people SET wrote = 1 WHERE id = ?1 AND wrote = 0 AND staff_id IS NULL",
                          {message.from})) > 0) {
            TRY(db.execute("INSERT INTO chat_writers(site, n) VALUES (?1, 1) ON CONFLICT DO UPDATE SET n = n + 1",
                           {site}));
        }
        return id;
    });
}

DbResult<bool> is_chat_picture_sent(DesignerDb& db, std::string_view site, std::string_view name) {
    return TRY(db.select_text("SELECT 1 FROM chat_msgs WHERE site = ?1 AND pic = ?2 LIMIT 1", {site, name}))
        .has_value();
}

DbResult<> mark_chat_read(DesignerDb& db, std::string_view site, int64_t from_id, int64_t to_id) {
    return db.execute("UPDATE chat_msgs SET seen = 1 WHERE site = ?1 AND from_id = ?2 AND to_id = ?3 AND seen = 0",
                      {site, from_id, to_id});
}

DbResult<json::Value> chat_message(DesignerDb& db, int64_t id) {
    return db.select_row("SELECT id, from_id AS 'from', to_id AS 'to', text, pic, time FROM chat_msgs WHERE id = ?1",
                         {id});
}

// In this and the next, a union merges two runs of an index, where OR would walk all the site's messages.
DbResult<json::Array> chat_conversation(DesignerDb& db, std::string_view site, int64_t one_id, int64_t other_id) {
    // Descending order makes the limit keep the newest: of 250 messages, the 51st to the 250th.
    // UNION ALL drops no duplicates, and none arise while the two ids differ.
    auto messages = TRY(db.select(R"(
        SELECT id, from_id AS 'from', to_id AS 'to', text, pic, time FROM chat_msgs
            WHERE site = ?1 AND from_id = ?2 AND to_id = ?3
        UNION ALL
        SELECT id, from_id, to_id, text, pic, time FROM chat_msgs WHERE site = ?1 AND from_id = ?3 AND to_id = ?2
        ORDER BY id DESC LIMIT ?4)",
                                  {site, one_id, other_id, most_messages}));
    std::ranges::reverse(messages);
    return messages;
}

// Ascending order lets a caller who is far behind catch up without gaps by passing the last id
// received: 450 waiting messages come as 200, 200 and 50.
DbResult<json::Array> chat_messages_after(DesignerDb& db, std::string_view site, int64_t person_id, int64_t after_id) {
    return db.select(R"(
        SELECT id, from_id AS 'from', to_id AS 'to', text, pic, time FROM chat_msgs
            WHERE site = ?1 AND to_id = ?2 AND id > ?3
        UNION ALL
        SELECT id, from_id, to_id, text, pic, time FROM chat_msgs WHERE site = ?1 AND from_id = ?2 AND id > ?3
        ORDER BY id LIMIT ?4)",
                     {site, person_id, after_id, most_messages});
}

DbResult<int64_t> last_chat_message_id(DesignerDb& db, std::string_view site) {
    // MAX gives a row even over no messages, with a null id that reads as 0.
    return TRY(db.select_row("SELECT MAX(id) AS id FROM chat_msgs WHERE site = ?1", {site}))["id"].i64_or();
}

DbResult<int64_t> count_chat_writers(DesignerDb& db, std::string_view site) {
    // The row first appears when someone other than staff writes; until then this reads as 0.
    return TRY(db.select_row("SELECT n FROM chat_writers WHERE site = ?1", {site}))["n"].i64_or();
}

}  // namespace quenro
