/*
 * Makes designer accounts in one of two ways. If mail works and the form brings no password, the
 * sign-up is stored as pending under a random token and a link is mailed; `post_activate` later
 * turns that token and a password into the account. Otherwise `post_signup` makes the account at
 * once with the password sent. The invitation and the limit on new accounts are checked at sign-up
 * and not again at activation, and both ways end in `start_session`.
 */
#include <fmt/format.h>

#include "app/access.h"
#include "app/limits.h"
#include "app/mail.h"
#include "app/passwords.h"
#include "app/request_body.h"
#include "app/server_config.h"
#include "base/crypto.h"
#include "base/text.h"
#include "db/account_links.h"
#include "features/accounts/accounts.h"
#include "features/accounts/link_base.h"
#include "features/accounts/new_account.h"

namespace quenro::accounts {
namespace {

constexpr size_t longest_email = 120;
constexpr std::string_view name_is_taken = "That name is taken; choose another.";

// The activation mail in one language. The body is a format string, so a brace that should appear
// in the mail has to be doubled.
struct ActivationWords {
    std::string_view subject;
    std::string_view body;  // with {name} and {link}
};

constexpr ActivationWords english{.subject = "Activate your Quenro Designer account", .body = R"(Hello {name},

Welcome to Quenro Designer. Open this link and choose a password to activate your account (good for 24 hours):
{link}

Your sites will be at …/sites/{name}/

If you didn't sign up, just ignore this mail.

Quenro Designer
)"};

constexpr ActivationWords chinese{.subject = "激活你的 Quenro Designer 账号", .body = R"({name}，你好：

欢迎使用 Quenro Designer。打开下面的链接，设置密码，账号就激活了（24 小时内有效）：
{link}

你的网站会在：…/sites/{name}/

如果不是你本人注册的，忽略这封邮件就好。

Quenro Designer
)"};

void mail_activation(AppState& state, const Signup& signup, std::string_view link, Language language) {
    const auto& words = language == Language::Chinese ? chinese : english;
    // The body is picked at run time, so `fmt::runtime` puts off the check of its placeholders
    // until then. A placeholder other than {name} or {link} would throw when a mail is made
    // instead of failing the build.
    send_mail(state,
              {.to = signup.email,
               .from_name = "Quenro Designer",
               .subject = std::string(words.subject),
               .body = fmt::format(fmt::runtime(words.body), fmt::arg("name", signup.name), fmt::arg("link", link))});
}

// Wrong codes count as wrong passwords do, and also for the wider network around the client, which one hosting
// customer may hold whole.
Task<Checked<>> require_invitation(AppState& state, const Headers& headers, const json::Value& body) {
    const auto settings = CO_TRY(signup_settings(state));
    if (settings.is_off()) co_return error_reply(403, "Accounts are made by an admin here.");
    if (!settings.needs_code()) co_return Checked<>{};

    // The try is opened before the code is compared, so a client or network over its limit is
    // turned away without learning whether its code was right.
    auto counted =
        CO_TRY(co_await CountedTry::begin(state, {client_count(limits::wrong_invitation_codes, headers),
                                                  nearby_count(limits::wrong_invitation_codes_nearby, headers)}));
    if (!secrets_equal(trim(body["code"].as_string().value_or("")), settings.code)) {
        co_await pause_after_wrong_guess(state);
        co_return error_reply(403, "That invitation code isn't right.");
    }
    counted.succeeded();
    co_return Checked<>{};
}

Checked<Signup> read_signup(const json::Value& body) {
    auto name = TRY(chosen_name(body));
    const auto email = trim(body["email"].as_string().value_or(""));
    if (email.size() > longest_email || !email.contains('@') || !email.contains('.')) {
        return error_reply(400, "Your email, please (to reach you about your sites).");
    }
    return Signup{.name = std::move(name), .email = std::string(email)};
}

Checked<> count_signup(AppState& state, const Headers& headers) {
    // A request takes only one of the two ways, and each calls this for itself, so no sign-up is
    // counted twice. The direct way does it before the costly hash.
    if (too_many_tries(state, limits::designer_sign_ups, headers)) {
        return error_reply(429, "Too many new accounts from here; try again later.");
    }
    return {};
}

Reply sign_up_by_mail(AppState& state, const Headers& headers, const json::Value& body, const Signup& signup) {
    TRY(count_signup(state, headers));
    // These two lookups spare the visitor a useless mail. They don't reserve the name: someone
    // else may still take it before the link is opened, and `post_activate` then answers 409.
    if (TRY(user_by_name(state.core_db, signup.name))) return error_reply(409, name_is_taken);
    if (TRY(is_email_in_use(state.core_db, signup.email))) {
        return error_reply(409, "There is already an account with that email: sign in, or use “Forgot password?”.");
    }
    // The base is settled before the token is stored, so a sign-up that can't be given a link
    // leaves no pending row behind.
    const auto base = mailed_link_base(state.settings, "/app", headers, body);
    if (!base) return error_reply(400, "no page to come back to");

    const auto token = random_token();
    TRY(saved(add_pending_signup(state.core_db, token, signup)));
    // With a public address the base ends in "/app", which makes the link end in "/app?activate="
    // and the token. The row is stored by now, so the link works as soon as it arrives.
    mail_activation(state, signup, *base + "?activate=" + token, mail_language(body["lang"].string_or()));
    return json_reply(json::Object{{"sent", true}, {"email", signup.email}});
}

Task<Reply> post_signup(AppState& state, const Request& request) {
    const auto body = CO_TRY(json_body(request));
    CO_TRY(co_await require_invitation(state, request.headers, body));
    const auto signup = CO_TRY(read_signup(body));
    // Both conditions are needed. Where mail doesn't work, a form without a password goes on to
    // `chosen_password`, which refuses it.
    if (mail_enabled(state) && body["password"].string_or().empty()) {
        co_return sign_up_by_mail(state, request.headers, body, signup);
    }

    const auto password = CO_TRY(chosen_password(body));
    CO_TRY(count_signup(state, request.headers));
    const auto hash = co_await make_password_hash(state, password);
    // The name isn't looked up first. The insert's unique violation decides, so of two
    // simultaneous sign-ups for one name only one succeeds and the other gets the 409.
    const auto id = CO_TRY(created(create_designer(state.core_db, signup, hash), name_is_taken));
    co_return start_session(state, request.headers, {.id = id, .name = signup.name});
}

Task<Reply> post_activate(AppState& state, const Request& request) {
    const auto body = CO_TRY(json_body(request));
    // A password that is too short is refused before the token is looked up, so the link can be
    // used again with a better one.
    const auto password = CO_TRY(chosen_password(body));
    const auto token = body["token"].string_or();
    const auto signup = CO_TRY(pending_signup(state.core_db, token));
    if (!signup) co_return error_reply(400, "That link has expired or was used already: sign up again.");

    const auto hash = co_await make_password_hash(state, password);
    // The mailed name may have gone to someone else since the sign-up, so the 409 asks for a new
    // sign-up, not just another name: the pending one is tied to the old name.
    const auto id = CO_TRY(created(finish_activation(state.core_db, token, *signup, hash),
                                   "That name was taken meanwhile; sign up again with another."));
    co_return start_session(state, request.headers, {.id = id, .name = signup->name});
}

}  // namespace

void add_sign_up_routes(Router& routes) {
    routes.post("/api/signup", post_signup);
    routes.post("/api/activate", post_activate);
}

}  // namespace quenro::accounts
