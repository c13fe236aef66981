// Calls run between the two browsers. The server relays their signals and says how they can find each other.

#include <fmt/core.h>

#include "app/request_body.h"
#include "base/base64.h"
#include "base/clock.h"
#include "base/crypto.h"
#include "base/text.h"
#include "features/chat/access.h"
#include "features/chat/chat.h"

namespace quenro::chat {
namespace {

constexpr size_t most_signal_bytes = 200'000;
constexpr std::string_view signal_kinds[] = {"ring", "busy", "answer", "ice", "hangup", "decline", "taken"};

constexpr std::string_view stun_urls[] = {"stun:stun.l.google.com:19302", "stun:stun1.l.google.com:19302"};
constexpr int64_t turn_credential_seconds = seconds_per_day;

Checked<> check_recipient(const Caller& caller, std::string_view kind, int64_t to) {
    // "taken" tells one's own other pages to stop ringing.
    const bool is_for_oneself = kind == "taken";
    const auto other = TRY(may_contact(caller, to));
    if (is_for_oneself ? to != caller.me.id : !other) return error_reply(403, "You can't call that person.");
    if (other && kind == "ring" && !other->is_online(now_secs())) return error_reply(409, "not online");
    return {};
}

Reply post_chat_signal(AppState& state, ChatState& chat, const Request& request) {
    TRY(chat_site(request));
    if (request.body.size() > most_signal_bytes) return error_reply(413, "too big");
    const auto body = visitor_body(request);
    const auto caller = TRY(chat_auth(state, request, body["t"].string_or()));

    const auto kind = body["k"].string_or();
    const auto to = body["to"].i64_or();
    if (!is_one_of(kind, signal_kinds)) return error_reply(400, "no such signal");
    TRY(check_recipient(caller, kind, to));

    const auto recipient = chat_key(caller.site, to);
    chat.call_signals.add(recipient,
                          {{"from", caller.me.id}, {"name", caller.me.name}, {"k", kind}, {"data", body["data"]}});
    chat.polls.wake(recipient);
    return ok_reply();
}

// The shared-secret scheme of TURN servers: the user name says when it expires, and the credential signs it.
json::Object turn_credentials(const TurnServer& turn, int64_t person_id) {
    const auto url = fmt::format("turn:{}?transport=", strip_every_prefix(turn.address, "turn:"));
    const auto user_name = fmt::format("{}:w{}", now_secs() + turn_credential_seconds, person_id);
    return {
        {"urls", json::Array{url + "udp", url + "tcp"}},
        {"username", user_name},
        {"credential", base64_encode(hmac_sha1(turn.secret, user_name))},
    };
}

Reply get_chat_ice(AppState& state, const Request& request) {
    const auto caller = TRY(chat_auth(state, request));

    json::Array servers{json::Object{{"urls", std::to_array(stun_urls)}}};
    if (const auto& turn = state.settings.turn) servers.emplace_back(turn_credentials(*turn, caller.me.id));
    return json_reply(json::Object{{"ice", std::move(servers)}});
}

}  // namespace

void add_call_routes(Router& routes, ChatState& chat) {
    const auto visitors = routes.for_visitors();
    visitors.post("/api/chat/{site}/signal", {post_chat_signal, chat});
    visitors.get("/api/chat/{site}/ice", get_chat_ice);
}

}  // namespace quenro::chat
