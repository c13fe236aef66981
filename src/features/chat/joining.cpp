#include "app/access.h"
#include "app/known_browsers.h"
#include "app/limits.h"
#include "app/passwords.h"
#include "app/request_body.h"
#include "app/sites.h"
#include "app/visitor_tokens.h"
#include "base/crypto.h"
#include "db/shop_customers.h"
#include "db/staff.h"
#include "db/users.h"
#include "features/chat/access.h"
#include "features/chat/chat.h"

namespace quenro::chat {
namespace {

constexpr size_t longest_name = 40;

Reply issue_chat_token(DesignerDb& db, std::string_view site, int64_t person_id) {
    const auto me = TRY(chat_person(db, site, person_id));
    if (!me) return error_reply(500, "couldn't join");

    const auto token = random_token();
    TRY(insert_chat_token(db, token, me->id));
    return json_reply(json::Object{
        {"me", json::Object{{"id", me->id}, {"name", me->name}, {"staff", me->staff}}},
        {"t", token},
    });
}

// A shop customer gets their conversations back. Anyone else is a new person each time.
Reply join_as_visitor(DesignerDb& db, std::string_view site, std::string_view name,
                      const std::optional<ShopCustomer>& customer) {
    return db.transaction([&]() -> Reply {
        if (const auto known = customer ? TRY(customer_chat_person(db, site, customer->id)) : std::nullopt) {
            TRY(chat_person_rejoin(db, *known, name));
            return issue_chat_token(db, site, *known);
        }
        return issue_chat_token(db, site, TRY(insert_chat_visitor(db, site, name, customer ? customer->id : 0)));
    });
}

DbResult<std::string> password_hash_of(AppState& state, const StaffMember& member) {
    if (member.hash != StaffMember::owner_mark) return member.hash;
    const auto account = TRY(with_context("couldn't read the accounts", user_by_name(state.core_db, member.name)));
    return account ? account->hash : "";
}

// Without sign-in, whoever asks at this computer acts as its admin already, and the owner has no password to give.
bool owner_is_let_in(const AppState& state, const Headers& headers, const StaffMember& member) {
    return state.settings.accounts_off && is_asked_at_this_computer(state.settings, headers) &&
           member.hash == StaffMember::owner_mark;
}

// Without sign-in the owner has no password, so a join as the owner that isn't asked at this computer, such as one
// from a page of another origin, is a visitor's.
bool is_owner_elsewhere(const AppState& state, const Headers& headers, DesignerDb& db, std::string_view site,
                        std::string_view name) {
    if (!state.settings.accounts_off || is_asked_at_this_computer(state.settings, headers)) return false;
    // Where the staff can't be read, the join is refused as a visitor's would be.
    const auto member = staff_by_name(db, site, name).value_or(std::nullopt);
    return member && member->hash == StaffMember::owner_mark;
}

std::unexpected<ErrorReply> refuse_staff() {
    return error_reply(401, "That staff name or password isn't right.");
}

Reply admit_staff(DesignerDb& db, std::string_view site, const StaffMember& member) {
    return db.transaction([&]() -> Reply {
        // The owner may have removed them, or changed their password, while it was being checked.
        if (TRY(staff_by_name(db, site, member.name)) != member) return refuse_staff();

        if (const auto known = TRY(staff_chat_person(db, site, member.id))) {
            TRY(chat_person_back(db, *known));
            return issue_chat_token(db, site, *known);
        }
        const auto added = insert_chat_staff_person(db, site, member.id, member.name);
        if (!added) return error_reply(500, "couldn't join");
        return issue_chat_token(db, site, *added);
    });
}

// Only wrong guesses count, so that the staff and the owner get in from a network that many visitors share.
// A page on the site's own domain sends the mark that it keeps, since our cookie doesn't come back to it.
Task<Reply> join_as_staff(AppState& state, const Headers& headers, DesignerDb& db, const std::string& site,
                          std::string_view name, const json::Value& body) {
    const auto member = CO_TRY(staff_by_name(db, site, name));
    const auto carried_mark = body["mark"].string_or();
    auto counted = CO_TRY(
        co_await begin_password_try(state, headers,
                                    {.realm = "staff " + site,
                                     .typed = std::string(name),
                                     .account = member ? std::optional(staff_browser(site, member->id)) : std::nullopt,
                                     .carried_mark = carried_mark}));
    const bool is_let_in = member && owner_is_let_in(state, headers, *member);
    std::string hash;
    if (member && !is_let_in) hash = CO_TRY(password_hash_of(state, *member));
    if (member && (is_let_in || co_await check_password(state, body["password"].string_or(), hash))) {
        auto admitted = admit_staff(db, site, *member);
        if (!admitted) co_return admitted;
        counted.succeeded();
        remember_browser_on_page(state, *admitted, headers, staff_browser(site, member->id), carried_mark);
        co_return admitted;
    }
    counted.failed();
    co_await pause_after_wrong_guess(state);
    co_return refuse_staff();
}

Task<Reply> post_chat_join(AppState& state, const Request& request) {
    CO_TRY(request.require_text_body());
    const auto site = CO_TRY(chat_site(request));
    const auto db = site_db(state, site);
    if (!CO_TRY(chat_live(*db, site))) co_return error_reply(403, "Chat is off on this site.");

    const auto body = visitor_body(request);
    const auto typed_name = clean_name(body["name"].string_or(), longest_name);
    const bool as_staff = body["staff"].bool_or() && !is_owner_elsewhere(state, request.headers, *db, site, typed_name);
    const auto customer = as_staff ? std::nullopt : CO_TRY(shop_customer_by_token(*db, site, body["ct"].string_or()));
    const auto name = customer ? clean_name(customer->name, longest_name) : typed_name;
    if (name.empty()) co_return error_reply(400, "Your name, please.");
    if (!as_staff) {
        CO_TRY(count_try(state, limits::chat_visitors, request.headers, site));
        co_return join_as_visitor(*db, site, name, customer);
    }
    co_return co_await join_as_staff(state, request.headers, *db, site, name, body);
}

Reply get_chat_info(AppState& state, const Request& request) {
    const auto site = TRY(chat_site(request));
    const bool is_live = TRY(chat_live(*site_db(state, site), site));
    return json_reply(json::Object{{"on", is_live}});
}

Reply post_chat_leave(AppState& state, const Request& request) {
    TRY(request.require_text_body());
    const auto token = visitor_body(request)["t"].string_or();
    TRY(revoke_visitor_token(state, request.path_text("site"), token, delete_chat_token));
    return ok_reply();
}

Reply post_chat_away(AppState& state, const Request& request) {
    TRY(request.require_text_body());
    const auto body = visitor_body(request);
    const auto caller = TRY(chat_auth(state, request, body["t"].string_or()));
    const bool away = body["away"].bool_or();
    TRY(set_chat_away(*caller.db, caller.me.id, away));
    return json_reply(json::Object{{"away", away}});
}

}  // namespace

void add_joining_routes(Router& routes) {
    const auto visitors = routes.for_visitors();
    visitors.get("/api/chat/{site}/info", get_chat_info);
    visitors.post("/api/chat/{site}/join", post_chat_join);
    visitors.post("/api/chat/{site}/leave", post_chat_leave);
    visitors.post("/api/chat/{site}/away", post_chat_away);
}

}  // namespace quenro::chat
