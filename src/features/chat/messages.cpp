/*
 * Serves the visitors' side of a chat: sending a message, reading one conversation and listing the
 * people the caller can talk to. Each handler first turns the request into a Caller through
 * chat_auth and works on with that caller's database, site and person. A sent message passes the
 * contact check, the rate limit, the keeping of its picture and the insert, and only then wakes
 * the waiting polls of both sides. Reading a conversation also marks it as read.
 */
#include <fmt/core.h>

#include "app/notify.h"
#include "app/request_body.h"
#include "app/sites.h"
#include "base/clock.h"
#include "base/files.h"
#include "base/number.h"
#include "db/chat_messages.h"
#include "db/records.h"
#include "features/chat/access.h"
#include "features/chat/chat.h"
#include "features/chat/pictures.h"

namespace quenro::chat {
namespace {

constexpr size_t longest_text = 2000;

// A lookup that fails goes back as its own error; only an empty answer becomes the 403.
Checked<ChatPerson> require_contact(const Caller& caller, int64_t other_id) {
    auto other = TRY(may_contact(caller, other_id));
    if (!other) return error_reply(403, "You can't chat with that person.");
    return std::move(*other);
}

void tell_owner_if_unattended(AppState& state, const Caller& sender, const ChatPerson& recipient,
                              const ChatMessage& message) {
    // Measured against the message's own time, not a second clock reading. Messages from staff are
    // never reported.
    if (sender.me.staff || recipient.was_just_seen(message.time)) return;
    const auto text = fmt::format("Chat: {} -> {}: {}", sender.me.name, recipient.name,
                                  message.text.empty() ? "(a picture)" : message.text);
    notify_owner(state, sender.site, {.title = "New chat message", .text = text});
}

// The picture is kept before its message, which may then not be.
Checked<int64_t> store_message(const Caller& caller, const ChatMessage& message, const KeptPicture* picture) {
    const auto id = insert_chat_message(*caller.db, caller.site, message);
    // There are three outcomes: an error, an empty value when the site doesn't exist, and an id.
    // Both of the first two drop the picture, since no message will show it.
    if (id && *id) {
        // The rename waits for the row. If it fails, the message is already stored and names the
        // picture, so finish_kept_pictures can still show it at a later start.
        if (picture != nullptr) TRY(or_reply(500, show_picture(*picture), "The picture couldn't be kept: "));
        return **id;
    }
    if (picture != nullptr) drop_picture(*picture);
    if (!id) return std::unexpected(ErrorReply(id.error()));
    return error_reply(404, "no such site");
}

Reply post_chat_send(AppState& state, ChatState& chat, const Request& request) {
    TRY(request.require_text_body());
    const auto body = visitor_body(request);
    const auto caller = TRY(chat_auth(state, request, body["t"].string_or()));
    const auto recipient = TRY(require_contact(caller, body["to"].i64_or()));
    const auto my_key = chat_key(caller.site, caller.me.id);
    // Counted per site and person, and ahead of the picture, so that a refused request decodes and
    // writes nothing.
    if (!chat.chat_send_times.allows(my_key)) return error_reply(429, "Slower, please.");

    const auto sent_picture = body["pic"].as_string().value_or("");
    const auto picture =
        sent_picture.empty() ? std::nullopt : std::optional(TRY(keep_picture(state, caller.site, sent_picture)));
    const ChatMessage message{
        .from = caller.me.id,
        .to = recipient.id,
        .text = json_text_field(body, "text", longest_text),
        .pic = picture ? picture->name : "",
        .time = now_secs(),
    };
    // With a picture, pic is never empty, so this return can't leave a hidden file behind.
    if (message.text.empty() && message.pic.empty()) return error_reply(400, "Nothing to send.");
    const auto id = TRY(store_message(caller, message, picture ? &*picture : nullptr));

    // The message is stored by now, so a poll that wakes can find it. The sender's own key is
    // woken as well as the recipient's.
    chat.polls.wake(chat_key(caller.site, recipient.id));
    chat.polls.wake(my_key);
    tell_owner_if_unattended(state, caller, recipient, message);
    return json_reply(json::Object{{"msg", TRY(chat_message(*caller.db, id))}});
}

Reply get_chat_msgs(AppState& state, const Request& request) {
    const auto caller = TRY(chat_auth(state, request));
    // A missing or unreadable id becomes 0 and goes through the contact check like any other.
    const auto other =
        TRY(require_contact(caller, parse_integer(request.query_value("with").value_or("")).value_or(0)));

    // Marking comes first: a message that arrives in between is then shown though unread, not read though unshown.
    (void)mark_chat_read(*caller.db, caller.site, other.id, caller.me.id);
    return json_reply(json::Object{{"msgs", TRY(chat_conversation(*caller.db, caller.site, caller.me.id, other.id))}});
}

// The caller passes in the time, so that a whole list is measured against one instant. With now at
// 1000, a person seen at 940 has an "ago" of 60, and one whose seen is 0 gets null.
json::Object describe_contact(DesignerDb& db, const ChatContact& contact, int64_t now) {
    const auto& person = contact.person;
    // Only the preview of the last words: a list without it is still whole.
    const auto last = contact.last_message_id
                          ? record_or_nothing<ChatMessage>(chat_message(db, *contact.last_message_id).value_or(nullptr))
                          : std::nullopt;
    // A message with a picture shows the camera even if it has text too; null means that there is
    // no last message to show.
    const auto last_words = !last ? json::Value() : last->pic.empty() ? json::Value(last->text) : "📷";
    return {
        {"id", person.id},
        {"name", person.name},
        {"staff", person.staff},
        {"online", person.is_online(now)},
        {"away", person.away},
        {"ago", person.seen > 0 ? json::Value(now - person.seen) : nullptr},
        {"unread", contact.unread},
        {"last", last_words},
        {"time", last ? json::Value(last->time) : nullptr},
    };
}

DbResult<json::Array> chat_people_list(const Caller& caller) {
    const auto now = now_secs();
    json::Array people;
    // Failing to read the contacts fails the whole list, unlike a missing preview in
    // describe_contact.
    for (const auto& contact : TRY(chat_contacts(*caller.db, caller.site, caller.me, now))) {
        people.emplace_back(describe_contact(*caller.db, contact, now));
    }
    return people;
}

Reply get_chat_people(AppState& state, const Request& request) {
    const auto caller = TRY(chat_auth(state, request));
    const auto& me = caller.me;
    return json_reply(json::Object{
        {"me", json::Object{{"id", me.id}, {"staff", me.staff}, {"away", me.away}}},
        {"people", TRY(chat_people_list(caller))},
    });
}

}  // namespace

void add_message_routes(Router& routes, ChatState& chat) {
    const auto visitors = routes.for_visitors();
    visitors.post("/api/chat/{site}/send", {post_chat_send, chat});
    visitors.get("/api/chat/{site}/msgs", get_chat_msgs);
    visitors.get("/api/chat/{site}/people", get_chat_people);
}

}  // namespace quenro::chat
