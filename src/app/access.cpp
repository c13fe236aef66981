/*
 * Decides which account a request acts as, and refuses it when there is none or the account may
 * not do what it asks. With accounts on, the session cookie leads to the user; with accounts off,
 * a request asked at this computer acts as the admin account. The checks build on each other:
 * require_admin and require_site_editor start from require_user, which starts from current_user,
 * and a failed read ends the chain at once. They read the forwarded headers as they find them, so
 * those must have been vouched for before.
 */
#include "app/access.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/client.h"
#include "app/hosts/local_names.h"
#include "app/known_browsers.h"
#include "app/names.h"
#include "app/sites.h"
#include "base/clock.h"
#include "base/crypto.h"
#include "base/text.h"
#include "db/projects.h"
#include "net/address.h"
#include "net/request.h"

namespace quenro {
namespace {

constexpr std::string_view cookie_name = "quenro";
// Sent as the cookie's Max-Age, so that the sign-in outlasts the closing of the browser.
constexpr int64_t cookie_seconds = 30 * seconds_per_day;

// A name that reaches nothing but this computer: a loopback address, "localhost", or the address it listens on.
bool names_this_computer(const Settings& settings, std::string_view host_and_port) {
    const auto parts = split_host_and_port(host_and_port);
    if (!parts) return false;
    // Brings the spellings of one host together: "LocalHost.:8080" becomes "localhost", and
    // "[::1]:8080" becomes "::1".
    const auto host = ascii_lower(trim_end(without_brackets(parts->host), "."));
    const auto listen = split_host_and_port(settings.listen);
    return is_loopback_address(host) || host == "localhost" || host.ends_with(".localhost") ||
           (listen && host == ascii_lower(without_brackets(listen->host)));
}

bool is_named_as_this_computer(const Settings& settings, const Headers& headers) {
    const auto named = {headers.get("host"), headers.get("x-forwarded-host")};
    // A header that is absent passes, but one that is present must name this computer. So a `host`
    // of "localhost" beside an `x-forwarded-host` of "example.com" is refused.
    return std::ranges::all_of(named, [&](auto host) { return !host || names_this_computer(settings, *host); });
}

// The editor's address on this computer, as the start printed it; for a server that listens on every address, at
// loopback.
std::string editor_at_this_computer(const Settings& settings) {
    const auto listen = split_host_and_port(settings.listen).value_or(HostAndPort{});
    const auto name = is_every_address(without_brackets(listen.host)) ? "127.0.0.1" : listen.host;
    return listen.port ? fmt::format("http://{}:{}/app", name, *listen.port) : fmt::format("http://{}/app", name);
}

// Whether a program of this computer sent it, by loopback or from the address of one of its own interfaces, or a
// proxy speaks for such a program.
bool is_sent_from_this_computer(const Headers& headers) {
    return comes_from_this_computer(headers) || is_own_address(client_address(headers));
}

}  // namespace

bool is_asked_at_this_computer(const Settings& settings, const Headers& headers) {
    return comes_from_this_computer(headers) && is_named_as_this_computer(settings, headers) &&
           !comes_from_another_origin(headers);
}

std::optional<std::string> nobody_can_edit(const Settings& settings) {
    const auto listen = split_host_and_port(settings.listen);
    if (!settings.accounts_off || !listen) return std::nullopt;
    const auto host = without_brackets(listen->host);
    if (!is_ip_address(host) || is_loopback_address(host) || is_every_address(host)) return std::nullopt;
    return fmt::format(
        "This Quenro has no sign-in and listens only on {}, where no request counts as this computer's, so nobody "
        "can edit it. To edit it on this computer, start it with QUENRO_LISTEN=127.0.0.1:{} (or 0.0.0.0:{}, with "
        "QUENRO_PUBLIC_URL set to the address at which the network reaches it); for sign-ins, with "
        "QUENRO_PASSWORD_FILE.",
        host, listen->port.value_or(0), listen->port.value_or(0));
}

std::string no_sign_in_here(const Settings& settings, const Headers& headers) {
    // This comes first, because the other two sentences send the reader to an address at which
    // such a server wouldn't open the editor either.
    if (auto nobody = nobody_can_edit(settings)) return std::move(*nobody);
    if (is_sent_from_this_computer(headers)) {
        return fmt::format(
            "This Quenro has no sign-in, so its editor opens only at this computer's own names: go to {}.",
            editor_at_this_computer(settings));
    }
    return fmt::format("This Quenro has no sign-in, so its editor opens only on the computer that it runs on, at {}.",
                       editor_at_this_computer(settings));
}

// Expects that is_asked_at_this_computer said no. Its conditions are then tried one by one: once
// the sender and the origin are ruled out, only the name in the headers is left as the reason, and
// the last reply says so.
std::unexpected<ErrorReply> refusal_elsewhere_than_this_computer(const Settings& settings, const Headers& headers) {
    if (!comes_from_this_computer(headers)) return error_reply(403, no_sign_in_here(settings, headers));
    if (comes_from_another_origin(headers)) return error_reply(403, only_own_pages);
    return error_reply(403,
                       "This Quenro has no sign-in, so it takes that only at this computer's own names, such as "
                       "localhost.");
}

std::optional<std::string_view> session_cookie(const Headers& headers) {
    return find_cookie(headers, cookie_name);
}

DbResult<std::optional<User>> current_user(AppState& state, const Headers& headers) {
    if (state.settings.accounts_off) {
        if (!is_asked_at_this_computer(state.settings, headers)) return std::nullopt;
        const auto admin = TRY(with_context("couldn't read the accounts", user_by_name(state.core_db, admin_name)));
        // Until the admin account exists, even a request asked at this computer counts as signed
        // out.
        return admin ? std::optional(admin->user) : std::nullopt;
    }
    const auto token = session_cookie(headers);
    if (!token) return std::nullopt;
    return with_context("couldn't read the sign-ins", user_by_session(state.core_db, *token));
}

Checked<User> require_user(AppState& state, const Headers& headers) {
    auto user = TRY(current_user(state, headers));
    // With accounts off there are two ways to have no user. A request asked elsewhere gets a 403
    // with the reason; one asked at this computer before there is an admin account falls through
    // to the 401 below.
    if (!user && state.settings.accounts_off && !is_asked_at_this_computer(state.settings, headers)) {
        return refusal_elsewhere_than_this_computer(state.settings, headers);
    }
    if (!user) return error_reply(401, "Sign in first.");
    return std::move(*user);
}

Checked<User> require_admin(AppState& state, const Headers& headers) {
    auto user = TRY(require_user(state, headers));
    if (!user.admin) return error_reply(403, "Only an admin can do that.");
    return user;
}

Checked<User> require_site_editor(AppState& state, const Headers& headers, std::string_view site) {
    auto user = TRY(require_user(state, headers));

    // A site that isn't a valid id is not looked up. It ends in the same 403 as a site without an
    // owner.
    const auto owner =
        valid_id(site) ? TRY(with_context("couldn't look up the project", site_owner(state, site))) : std::nullopt;
    if (owner && owner->id == user.id) {
        // An owner whose database won't open is told that, and not that the project is someone else's.
        const auto db = designer_db(state, owner->name);
        TRY(saved(db->check_open()));
        // The owner's own database has to confirm the project too. When it doesn't, the reply is
        // the 403 that a stranger gets.
        if (TRY(or_reply(500, owns_project(*db, site, user.id), "couldn't read your projects: "))) return user;
    }
    return error_reply(403, "That project isn't yours (ask its owner to share it).");
}

Response with_session_cookie(Response response, const Headers& request_headers, std::string_view token) {
    // A browser refuses a Secure cookie that arrives over plain HTTP, so the attribute is added
    // only when the proxy says that the client came by HTTPS.
    const bool secure = request_headers.get("x-forwarded-proto") == "https";
    // HttpOnly keeps the token from the scripts of a page. SameSite=Lax sends it when a link from
    // another site is followed, but not with a form that such a site posts.
    response.headers.add("set-cookie", fmt::format("{}={}; HttpOnly; SameSite=Lax; Path=/; Max-Age={}{}", cookie_name,
                                                   token, cookie_seconds, secure ? "; Secure" : ""));
    return response;
}

Response signed_in_reply(const Headers& request_headers, std::string_view token, const User& user) {
    const json::Value body = json::Object{{"ok", true}, {"user", user.name}, {"admin", user.admin}};
    return with_session_cookie(json_reply(body), request_headers, token);
}

Reply start_session(AppState& state, const Headers& headers, const User& user) {
    const auto token = random_token();
    // The session is stored before the reply is built, so a failed write ends here and no cookie
    // goes out for a session that doesn't exist.
    TRY(saved(insert_session(state.core_db, token, user.id)));
    auto reply = signed_in_reply(headers, token, user);
    remember_browser(state, reply, headers, designer_browser(user.id));
    return reply;
}

}  // namespace quenro
