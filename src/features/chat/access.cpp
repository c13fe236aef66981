#include "features/chat/access.h"

#include <utility>

#include <fmt/core.h>

#include "app/names.h"
#include "app/sites.h"
#include "base/clock.h"
#include "base/text.h"
#include "db/settings.h"
#include "db/staff.h"

namespace quenro::chat {

Checked<std::string> chat_site(const Request& request) {
    const auto& site = request.path_text("site");
    if (!valid_id(site)) return error_reply(400, "no such site");
    return site;
}

Checked<Caller> chat_auth(AppState& state, const Request& request, std::string_view token) {
    auto site = TRY(chat_site(request));
    auto db = site_db(state, site);
    auto me = TRY(chat_person_by_token(*db, site, token));
    if (!me) return error_reply(401, "Join the chat first.");

    // Presence is a courtesy: on a full disk people can still read their messages.
    if (const auto now = now_secs(); me->seen != now) (void)set_chat_seen(*db, me->id, now);
    return Caller{.site = std::move(site), .db = std::move(db), .me = std::move(*me)};
}

Checked<Caller> chat_auth(AppState& state, const Request& request) {
    return chat_auth(state, request, request.query_value("t").value_or(""));
}

DbResult<std::optional<ChatPerson>> may_contact(const Caller& caller, int64_t other_id) {
    if (other_id == caller.me.id) return std::nullopt;
    auto other = TRY(chat_person(*caller.db, caller.site, other_id));
    if (other && !other->staff && !caller.me.staff) return std::nullopt;
    return other;
}

std::string chat_switch_key(std::string_view site) {
    return fmt::format("chat:{}", site);
}

DbResult<bool> is_switched_on(DesignerDb& db, std::string_view site) {
    return TRY(get_setting(db, chat_switch_key(site))) != "off";
}

DbResult<bool> chat_live(DesignerDb& db, std::string_view site) {
    return TRY(is_switched_on(db, site)) && TRY(owner_staff_row(db, site)).has_value();
}

std::string clean_name(std::string_view name, size_t most_chars) {
    return take_chars(trim(filter_chars(name, [](char32_t c) { return !is_control(c); })), most_chars);
}

}  // namespace quenro::chat
