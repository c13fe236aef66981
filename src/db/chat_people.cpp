#include "db/chat_people.h"

#include "base/clock.h"
#include "base/crypto.h"
#include "db/records.h"

namespace quenro {
namespace {

constexpr int most_contacts = 500;

// A person's columns, and in a list of contacts what it says of their messages.
struct PersonRow {
    int64_t id = 0;
    std::string name;
    std::optional<int64_t> staff_id;  // none for a visitor
    int64_t seen = 0;
    int64_t away = 0;
    int64_t unread = 0;
    int64_t last = 0;  // the latest message between the two, or 0
    int64_t sure = 1;  // 0 when someone left out of the list may come before them

    ChatPerson person() const {
        return {.id = id, .name = name, .staff = staff_id.has_value(), .seen = seen, .away = away != 0};
    }
};

}  // namespace
}  // namespace quenro

namespace quenro::json {

// clang-format off
template <> inline constexpr auto json_form<PersonRow> = record("PersonRow",
    key("id", &PersonRow::id),
    key("name", &PersonRow::name),
    key("staff_id", &PersonRow::staff_id),
    key("seen", &PersonRow::seen),
    key("away", &PersonRow::away),
    key("unread", &PersonRow::unread),
    key("last", &PersonRow::last),
    key("sure", &PersonRow::sure));
// clang-format on

}  // namespace quenro::json

namespace quenro {
namespace {

DbResult<std::optional<ChatPerson>> read_person(const json::Value& row) {
    const auto found = TRY(record_if_any<PersonRow>(row));
    if (!found) return std::nullopt;
    return found->person();
}

}  // namespace

DbResult<std::optional<ChatPerson>> chat_person(DesignerDb& db, std::string_view site, int64_t person_id) {
    const auto row = TRY(
        db.select_row("SELECT id, name, staff_id, seen, away FROM chat_people WHERE id = ?1 AND site = ?2 AND gone = 0",
                      {person_id, site}));
    return read_person(row);
}

DbResult<std::optional<ChatPerson>> chat_person_by_token(DesignerDb& db, std::string_view site,
                                                         std::string_view token) {
    if (token.empty()) return std::nullopt;
    const auto row = TRY(db.select_row(R"(
        SELECT p.id, p.name, p.staff_id, p.seen, p.away FROM chat_tokens t JOIN chat_people p ON p.id = t.person
        WHERE t.token = ?1 AND p.site = ?2 AND p.gone = 0)",
                                       {sha256_hex(token), site}));
    return read_person(row);
}

DbResult<std::optional<int64_t>> customer_chat_person(DesignerDb& db, std::string_view site, int64_t customer_id) {
    const auto row =
        TRY(db.select_row("SELECT MAX(id) AS id FROM chat_people WHERE site = ?1 AND cust = ?2", {site, customer_id}));
    return row["id"].as_i64();
}

DbResult<std::optional<int64_t>> staff_chat_person(DesignerDb& db, std::string_view site, int64_t staff_id) {
    const auto row =
        TRY(db.select_row("SELECT id FROM chat_people WHERE site = ?1 AND staff_id = ?2", {site, staff_id}));
    return row["id"].as_i64();
}

DbResult<int64_t> insert_chat_visitor(DesignerDb& db, std::string_view site, std::string_view name,
                                      int64_t customer_id) {
    return db.insert("INSERT INTO chat_people(site, name, created, seen, cust) VALUES (?1, ?2, ?3, ?3, ?4)",
                     {site, name, now_secs(), customer_id});
}

DbResult<int64_t> insert_chat_staff_person(DesignerDb& db, std::string_view site, int64_t staff_id,
                                           std::string_view name) {
    return db.insert("INSERT INTO chat_people(site, staff_id, name, created) VALUES (?1, ?2, ?3, ?4)",
                     {site, staff_id, name, now_secs()});
}

DbResult<> chat_person_back(DesignerDb& db, int64_t person_id) {
    return db.execute("UPDATE chat_people SET gone = 0 WHERE id = ?1", {person_id});
}

DbResult<> chat_person_rejoin(DesignerDb& db, int64_t person_id, std::string_view name) {
    return db.execute("UPDATE chat_people SET gone = 0, name = ?2 WHERE id = ?1", {person_id, name});
}

DbResult<> set_chat_seen(DesignerDb& db, int64_t person_id, int64_t now) {
    // Every open page comes by twice a minute. Waiting for the disk each time would hold up the shop's orders.
    return db.execute_unsynced("UPDATE chat_people SET seen = ?2 WHERE id = ?1", {person_id, now});
}

DbResult<> set_chat_away(DesignerDb& db, int64_t person_id, bool away) {
    return db.execute("UPDATE chat_people SET away = ?2 WHERE id = ?1", {person_id, away});
}

DbResult<> insert_chat_token(DesignerDb& db, std::string_view token, int64_t person_id) {
    return db.execute("INSERT INTO chat_tokens(token, person, created) VALUES (?1, ?2, ?3)",
                      {sha256_hex(token), person_id, now_secs()});
}

DbResult<bool> delete_chat_token(DesignerDb& db, std::string_view token) {
    return TRY(db.change("DELETE FROM chat_tokens WHERE token = ?1", {sha256_hex(token)})) > 0;
}

namespace {

// The list ranks the staff, and for staff those visitors who have unread messages, who are online, and the `recent`
// who have the latest messages of all. Nobody else can come before someone whose message with the viewer is as recent
// as the least recent of those: when a whole list is made of such, it is the list. Where the viewer's messages are
// older than others', the list asks for more of the recent.
DbResult<json::Array> ranked_contacts(DesignerDb& db, std::string_view site, const ChatPerson& viewer, int64_t now,
                                      int64_t recent) {
    // Each direction is asked for by itself, so that each is one look into an index. 0 stands for no message.
    // The union spares a visitor's list the walk past all other visitors.
    return db.select(R"(
        WITH recent AS (
            SELECT id, latest FROM chat_people
            WHERE ?3 AND site = ?1 AND staff_id IS NULL AND gone = 0 AND latest > 0 ORDER BY latest DESC LIMIT ?6),
        least_recent AS (SELECT IIF(COUNT(*) < ?6, 0, MIN(latest)) AS id FROM recent),
        listed AS (
            SELECT * FROM chat_people WHERE site = ?1 AND staff_id IS NOT NULL
            UNION ALL
            SELECT * FROM chat_people WHERE staff_id IS NULL AND site = ?1 AND id IN (
                SELECT id FROM recent
                UNION SELECT from_id FROM chat_msgs WHERE ?3 AND site = ?1 AND to_id = ?2 AND seen = 0
                UNION SELECT id FROM chat_people WHERE ?3 AND site = ?1 AND staff_id IS NULL AND seen > ?4)),
        ranked AS (
            SELECT p.id, p.name, p.staff_id, p.seen, p.away, p.gone,
                (SELECT COUNT(*) FROM chat_msgs WHERE site = ?1 AND from_id = p.id AND to_id = ?2 AND seen = 0)
                    AS unread,
                MAX(IFNULL((SELECT MAX(id) FROM chat_msgs WHERE site = ?1 AND from_id = p.id AND to_id = ?2), 0),
                    IFNULL((SELECT MAX(id) FROM chat_msgs WHERE site = ?1 AND from_id = ?2 AND to_id = p.id), 0))
                    AS last,
                MAX(IFNULL((SELECT MAX(id) FROM chat_msgs WHERE site = ?1 AND from_id = p.id), 0),
                    IFNULL((SELECT MAX(id) FROM chat_msgs WHERE site = ?1 AND to_id = p.id), 0)) AS any
            FROM listed p)
        SELECT id, name, staff_id, seen, away, unread, last,
            unread > 0 OR (seen > ?4 AND away = 0) OR last >= (SELECT id FROM least_recent) AS sure
        FROM ranked
        WHERE gone = 0 AND id != ?2 AND (staff_id IS NOT NULL OR any > 0)
        ORDER BY unread DESC, (seen > ?4 AND away = 0) DESC, last DESC, any DESC, staff_id IS NULL, name
        LIMIT ?5)",
                     {site, viewer.id, viewer.staff, now - ChatPerson::presence_seconds, most_contacts, recent});
}

}  // namespace

DbResult<std::vector<ChatContact>> chat_contacts(DesignerDb& db, std::string_view site, const ChatPerson& viewer,
                                                 int64_t now) {
    auto rows = TRY(ranked_contacts(db, site, viewer, now, most_contacts));
    for (int64_t recent = most_contacts * 4; std::ssize(rows) == most_contacts && rows.back()["sure"].i64_or(1) == 0;
         recent *= 4) {
        rows = TRY(ranked_contacts(db, site, viewer, now, recent));
    }

    std::vector<ChatContact> contacts;
    for (const auto& row : records_of<PersonRow>(rows)) {
        contacts.push_back({
            .person = row.person(),
            .unread = row.unread,
            .last_message_id = row.last > 0 ? std::optional(row.last) : std::nullopt,
        });
    }
    return contacts;
}

}  // namespace quenro
