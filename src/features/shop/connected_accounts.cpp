// A designer's own account under the server's Stripe platform, into which their shops are paid.

#include <algorithm>

#include <fmt/core.h>

#include "app/access.h"
#include "app/client.h"
#include "app/request_body.h"
#include "app/sites.h"
#include "app/stripe_settings.h"
#include "base/text.h"
#include "db/settings.h"
#include "features/shop/shop.h"
#include "features/shop/stripe.h"
#include "json/writer.h"

namespace quenro::shop {
namespace {

using json::Object;

// Used when no answer comes, and also when one comes without the member that was asked for.
constexpr std::string_view no_answer = "Stripe didn't answer";

// The two settings that are stored together. A default one stands for no connection, and storing
// it disconnects.
struct Connection {
    std::string account;  // empty for none
    bool takes_cards = false;
};

// Stores `next` unless the account has stopped being `expected` while Stripe was being asked. Gives the account.
DbResult<std::string> replace_connection(DesignerDb& db, std::string_view expected, const Connection& next) {
    // The comparison and both writes share one transaction, so the account and its readiness can't
    // come from different connections.
    return db.transaction([&]() -> DbResult<std::string> {
        // On a mismatch nothing is written. With "" expected, "A" stored and "B" to store, "A"
        // stays and is returned, so a caller has to go on with the account it gets back and not
        // with its own.
        if (auto current = TRY(get_setting(db, stripe_account_setting)).value_or(""); current != expected) {
            return current;
        }
        TRY(set_setting(db, stripe_account_setting, next.account));
        TRY(set_setting(db, stripe_ready_setting, next.takes_cards ? "1" : "0"));
        return next.account;
    });
}

// Folds three outcomes into one failure: the request didn't get through, the answer is null, or it
// carries an error message, which is passed on in Stripe's words.
Task<Result<json::Value>> stripe_send(AppState& state, ClientRequest request) {
    auto answer = CO_TRY(co_await ask_stripe(state, std::move(request)));
    if (answer.is_null()) co_return fail(std::string(no_answer));
    if (const auto message = answer["error"]["message"].as_string()) co_return fail(std::string(*message));
    co_return answer;
}

// Makes something at Stripe, and gives the member `wanted` of its answer.
Task<Result<std::string, Refusal>> stripe_create(AppState& state, std::string_view path, const json::Value& body,
                                                 std::string_view wanted) {
    auto request = stripe_v2_request(state, "POST", path);
    request.headers.add("content-type", "application/json");
    request.body = json::write(body);

    const auto answer = co_await stripe_send(state, std::move(request));
    // Trouble at Stripe's end is a 502, to set it apart from failures of this server's own
    // database.
    if (!answer) co_return refuse(502, answer.error().message);
    auto text = (*answer)[wanted].string_or();
    // An empty id must not get through as a success, because an empty account setting means that
    // there is no account.
    if (text.empty()) co_return refuse(502, std::string(no_answer));
    co_return text;
}

Object account_body(const User& user, std::string_view email, std::string_view country) {
    const Object capabilities{{"card_payments", Object{{"requested", true}}}};
    // Stripe itself, and not the platform, collects its fees from the account and bears the losses
    // of a negative balance.
    const Object responsibilities{{"fees_collector", "stripe"}, {"losses_collector", "stripe"}};
    Object body{
        {"display_name", user.name.empty() ? "Quenro shop" : user.name},
        {"dashboard", "full"},
        {"identity", Object{{"country", country}}},
        {"configuration", Object{{"merchant", Object{{"capabilities", capabilities}}}}},
        {"defaults", Object{{"responsibilities", responsibilities}}},
        {"metadata", Object{{"quenro_user", std::to_string(user.id)}}},
    };
    // Text without an at sign is left out of the body, not sent as an address.
    if (email.contains('@')) body.set("contact_email", email);
    return body;
}

// Where this server's routes begin, seen from an editor page at ".../PAGE" or ".../sites/NAME/PAGE".
std::string_view server_root(std::string_view page, std::string_view account_name) {
    // From ".../quenro/sites/NAME/admin.html" the first split leaves ".../quenro/sites/NAME", the
    // second takes off NAME and the suffix goes last, which gives ".../quenro". From
    // ".../quenro/admin.html" the second split finds "quenro", which isn't the account's name, so
    // the folder itself is the root.
    const auto folder = split_last(page, "/");
    // A part before the slash that ends in ":/" means the split fell inside the "://" of the
    // scheme, so the page is a bare host with no folder to take off.
    if (!folder || folder->before.ends_with(":/")) return page;

    const auto parent = split_last(folder->before, "/");
    // The same test on the parent keeps a host from being taken for the account's folder when the
    // two share a name.
    if (!parent || parent->before.ends_with(":/") || !equal_ignoring_ascii_case(parent->after, account_name)) {
        return folder->before;
    }
    return strip_suffix(parent->before, "/sites").value_or(parent->before);
}

// The page must come without a query or fragment, since "?stripe=back" is put straight after it.
// The refresh address leads to get_stripe_again, which makes a new link.
Object link_body(std::string_view account, std::string_view page, const User& user) {
    const Object addresses{
        {"return_url", fmt::format("{}?stripe=back", page)},
        {"refresh_url", fmt::format("{}/api/stripe/again", server_root(page, user.name))},
    };
    return {{"account", account},
            {"use_case", Object{{"type", "account_onboarding"}, {"account_onboarding", addresses}}}};
}

Task<Result<std::string, Refusal>> open_account(AppState& state, const User& user, std::string_view typed_country) {
    // " DE " becomes "de" and passes, while "Germany" or an empty text is refused before anything
    // is made at Stripe.
    const auto country = to_lower(trim(typed_country));
    if (country.size() != 2 || !std::ranges::all_of(country, is_ascii_lower)) {
        co_return refuse(502, "Which country is your business in?");
    }

    const auto email = user_email(state.core_db, user.id);
    if (!email)
        co_return refuse(email.error().is_busy ? 503 : 500, "couldn't read your address: " + email.error().message);
    const auto body = account_body(user, *email, country);
    const auto made = CO_TRY(co_await stripe_create(state, "accounts", body, "id"));
    // Of two requests at once, both go on with the account that was stored first.
    const auto stored = replace_connection(*user_db(state, user.id), "", {.account = made});
    if (!stored) co_return refuse(500, stored.error().message);
    // This may be another request's account and not the one just made, so the onboarding link has
    // to be for this one.
    co_return *stored;
}

// The address of Stripe's onboarding, which ends at `page`. The country counts only while there is no account yet.
Task<Result<std::string, Refusal>> stripe_onboard(AppState& state, const User& user, std::string_view page,
                                                  std::string_view country) {
    if (state.settings.stripe_platform_key.empty()) {
        co_return refuse(502, "Card payments through Quenro aren't set up on this server.");
    }

    const auto stored = get_setting(*designer_db(state, user.name), stripe_account_setting);
    if (!stored) co_return refuse_failed(stored.error(), "couldn't read your Stripe account: ");
    auto account = stored->value_or("");
    // An account that is already stored is used again, so coming back to an unfinished onboarding
    // makes a new link but no second account.
    if (account.empty()) account = CO_TRY(co_await open_account(state, user, country));
    co_return co_await stripe_create(state, "account_links", link_body(account, before_any(page, "?#"), user), "url");
}

std::string outside_address(const Settings& settings, const Headers& headers) {
    // The configured address wins over whatever the headers say. Its trailing slash goes because
    // callers append paths that begin with one.
    if (!settings.given_public_url.empty()) return std::string(trim_end(settings.given_public_url, "/"));

    const auto host = requested_host(headers);
    const bool is_local = host.starts_with("127.0.0.1") || host.starts_with("localhost");
    // The forwarded headers of a proxy come first. Without them a local host gets http and any
    // other https.
    const auto scheme = headers.get_visible("x-forwarded-proto").value_or(is_local ? "http" : "https");
    const auto prefix = headers.get_visible("x-forwarded-prefix").value_or(is_official_host(host) ? "/quenro" : "");
    return fmt::format("{}://{}{}", scheme, host, prefix);
}

Task<Reply> get_stripe(AppState& state, const Request& request) {
    const auto user = CO_TRY(require_user(state, request.headers));
    const auto db = designer_db(state, user.name);
    const auto account = CO_TRY(get_setting(*db, stripe_account_setting)).value_or("");
    const auto& platform_key = state.settings.stripe_platform_key;
    // This is the reply as far as the database knows it. It stays at not ok unless Stripe confirms
    // below that the account can take cards.
    Object status{
        {"platform", !platform_key.empty()},
        {"test", stripe_key_mode(platform_key) == "test"},
        {"key", stripe_key_mode(CO_TRY(get_setting(*db, stripe_key_setting)).value_or(""))},
        {"acct", account},
        {"ok", false},
    };
    if (account.empty() || platform_key.empty()) co_return json_reply(status);

    // The merchant configuration has to be asked for by name, since Stripe leaves it out of the
    // answer otherwise.
    const auto path = fmt::format("accounts/{}?include[0]=configuration.merchant", percent_encode_unreserved(account));
    const auto answer = co_await stripe_send(state, stripe_v2_request(state, "GET", path));
    // When Stripe can't be asked, the stored readiness stays as it was, and only this reply says
    // not ok.
    if (!answer) co_return json_reply(status);

    // Any other status, such as "pending", counts as not taking cards yet.
    const bool takes_cards =
        (*answer)["configuration"]["merchant"]["capabilities"]["card_payments"]["status"] == "active";
    // The account read earlier is what must still be stored. If the designer disconnected while
    // Stripe was being asked, this late answer doesn't bring the account back.
    CO_TRY(replace_connection(*db, account, {.account = account, .takes_cards = takes_cards}));
    status.set("ok", takes_cards);
    status.set("name", (*answer)["display_name"]);
    co_return json_reply(status);
}

Task<Reply> post_stripe_connect(AppState& state, const Request& request) {
    const auto body = CO_TRY(json_body(request));
    const auto user = CO_TRY(require_user(state, request.headers));
    // The editor page that Stripe's onboarding returns to. Without it no link can be made, so this
    // is settled before Stripe is asked.
    const auto page = external_base_url(request.headers, body);
    if (page.empty()) co_return error_reply(400, "no address to come back to");

    const auto link = co_await stripe_onboard(state, user, page, body["country"].string_or());
    if (!link) co_return error_reply(link.error().status, link.error().text);
    co_return json_reply(Object{{"url", *link}});
}

// Stripe sends the designer's browser here from a link that is used up, so failures are plain text.
Task<Reply> get_stripe_again(AppState& state, const Request& request) {
    const auto user = CO_TRY(current_user(state, request.headers));
    if (!user) co_return refuse(401, "Sign in to Quenro first, then connect Stripe again from My settings.");

    // Stripe's redirect doesn't say which page the designer started from, so the way back is
    // always to their admin page.
    const auto page =
        fmt::format("{}/sites/{}/admin.html", outside_address(state.settings, request.headers), user->name);
    // No country is known here, which is enough for a stored account. With none stored,
    // open_account refuses and asks for the country.
    const auto link = CO_TRY(co_await stripe_onboard(state, *user, page, ""));
    co_return redirect_response(303, link);
}

// The account stays at Stripe.
Reply post_stripe_disconnect(AppState& state, const Request& request) {
    const auto db = designer_db(state, TRY(require_user(state, request.headers)).name);
    // Stores an empty account and "0" for readiness. The next connect then finds no account and
    // opens a new one, for which it needs a country again.
    TRY(replace_connection(*db, TRY(get_setting(*db, stripe_account_setting)).value_or(""), {}));
    return ok_reply();
}

}  // namespace

void add_connected_account_routes(Router& routes) {
    routes.get("/api/stripe", get_stripe);
    routes.post("/api/stripe/connect", post_stripe_connect);
    routes.get("/api/stripe/again", get_stripe_again);
    routes.post("/api/stripe/disconnect", post_stripe_disconnect);
}

}  // namespace quenro::shop
