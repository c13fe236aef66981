#pragma once

// The checks with which the chat's handlers begin. They look at a chat token, never at the session cookie.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/reply.h"
#include "db/chat_people.h"
#include "net/request.h"

namespace quenro::chat {

// The route's {site}, or 400.
Checked<std::string> chat_site(const Request& request);

// A person who has shown their token.
struct Caller {
    std::string site;
    std::shared_ptr<DesignerDb> db;
    ChatPerson me;
};

// Also notes that the person was seen just now. 400 or 401.
Checked<Caller> chat_auth(AppState& state, const Request& request, std::string_view token);
// The same with the query's `t`.
Checked<Caller> chat_auth(AppState& state, const Request& request);

// The other person, if the caller may reach them: staff may reach anyone, and everyone else only staff.
DbResult<std::optional<ChatPerson>> may_contact(const Caller& caller, int64_t other_id);

// The designer setting that holds "on" or "off". A chat that was never switched is on.
std::string chat_switch_key(std::string_view site);
DbResult<bool> is_switched_on(DesignerDb& db, std::string_view site);
// Whether people can join: it is switched on, and has an owner to write to.
DbResult<bool> chat_live(DesignerDb& db, std::string_view site);

// Without control characters and white space at its ends, and cut to `most_chars`.
std::string clean_name(std::string_view name, size_t most_chars);

}  // namespace quenro::chat
