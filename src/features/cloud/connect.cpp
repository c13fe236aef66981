// How an empty copy gets its first account, and the cloud's side of that.

#include <atomic>
#include <memory>

#include <fmt/format.h>

#include "app/access.h"
#include "app/client.h"
#include "app/hosts/hosts.h"
#include "app/limits.h"
#include "app/names.h"
#include "app/passwords.h"
#include "app/request_body.h"
#include "app/sites.h"
#include "base/crypto.h"
#include "base/log.h"
#include "base/text.h"
#include "db/settings.h"
#include "db/users.h"
#include "features/cloud/account_export.h"
#include "features/cloud/client.h"
#include "features/cloud/cloud.h"
#include "features/projects/projects.h"
#include "net/address.h"

namespace quenro::cloud {
namespace {

constexpr size_t shortest_password_chars = 8;

// The sole right to make the first account, for as long as it is held. Unlike a lock, it may be held across a wait.
using SetupTurn = std::unique_ptr<std::atomic_flag, decltype([](std::atomic_flag* taken) { taken->clear(); })>;

bool is_at_this_computer(const Request& request) {
    return is_loopback_address(request.peer_address) && !request.headers.contains("x-forwarded-for");
}

// The computer that Quenro runs on counts apart, so that no one on the network can keep its owner from setting up
// there, and as one device, whichever loopback address its programs come from: its requests alone come without a
// client address. The count starts anew with Quenro.
Task<Checked<>> require_setup_code(AppState& state, const Request& request, const json::Value& body) {
    const bool at_this_computer = is_at_this_computer(request);
    auto try_here =
        CO_TRY(co_await CountedTry::begin(state, {client_count(limits::wrong_setup_codes_here, request.headers)}));

    std::optional<CountedTry> try_on_network;
    if (!at_this_computer) {
        auto admitted = co_await CountedTry::begin(state, {shared_count(limits::wrong_setup_codes_on_network)});
        if (!admitted) {
            co_return error_reply(429,
                                  "Too many setup codes were tried on the network within the hour; try again "
                                  "later, or on the computer that Quenro runs on.");
        }
        try_on_network.emplace(std::move(*admitted));
    }

    if (!secrets_equal(trim(body["code"].string_or()), state.settings.connect_code)) {
        co_return error_reply(403, "The setup code isn't right (Quenro prints it each time it starts).");
    }
    try_here.succeeded();
    if (try_on_network) try_on_network->succeeded();
    co_return Checked<>{};
}

// `too_late` is the answer of a copy that has an account.
Task<Checked<>> may_set_up(AppState& state, const Request& request, const json::Value& body,
                           const std::unexpected<ErrorReply>& too_late) {
    if (CO_TRY(has_users(state.core_db))) co_return too_late;
    if (!state.settings.connect_code.empty()) CO_TRY(co_await require_setup_code(state, request, body));
    co_return Checked<>{};
}

// Taken only to make the account, after any wait for the cloud, so that a cloud which doesn't answer holds up no
// other way of setting up.
Checked<SetupTurn> take_setup_turn(AppState& state, const std::unexpected<ErrorReply>& too_late) {
    if (state.making_first_account.test_and_set()) {
        return error_reply(409, "This Quenro is being set up already; try again in a moment.");
    }
    SetupTurn turn(&state.making_first_account);
    // Another setup may have ended since the first look.
    if (TRY(has_users(state.core_db))) return too_late;
    return turn;
}

std::string typed_name(const json::Value& body) {
    return to_lower(trim(body["name"].string_or()));
}

// A name without "/" is that of a site which was taken off line.
DbResult<std::optional<std::string>> first_published_address(AppState& state,
                                                             const std::vector<std::string>& site_ids) {
    for (const auto& id : site_ids) {
        const auto site = TRY(load_site(state, id));
        if (site && site->publish.contains('/')) return site->publish;
    }
    return std::nullopt;
}

Result<void> choose_front_page(AppState& state, const User& user) {
    const auto address = TRY(first_published_address(state, TRY(project_ids(*designer_db(state, user.name), user.id))));
    if (address) TRY(set_setting(state.core_db, "home", *address));
    return {};
}

// The core setting that names the account which a connect is making, until it has made all of it.
constexpr std::string_view link_under_way_key = "cloud_link_under_way";

// Takes away what a connect that didn't end made: the account, with its folder and the cloud's session. Each step can
// be done again, so a crash in the middle leaves the rest to the next start.
Result<void> undo_link(AppState& state, std::string_view name) {
    const auto lock = state.designers.lock(name);
    TRY(state.designers.while_closed(name, [&] { return remove_path(state.designers.folder_of(name)); }));
    return state.core_db.transaction([&]() -> Result<void> {
        if (const auto account = TRY(user_by_name(state.core_db, name)))
            TRY(delete_user_rows(state.core_db, account->user.id));
        for (const auto key : {cloud_token_key, std::string_view("home"), link_under_way_key}) {
            TRY(delete_setting(state.core_db, key));
        }
        return {};
    });
}

// The account, its sites and the cloud's session make the link, which is made once the mark goes.
Result<User> make_link(AppState& state, const json::Value& exported, std::string_view token) {
    const bool is_self_hosted = !state.settings.connect_code.empty();
    auto user = TRY(install_account(state, exported, is_self_hosted ? Role::Admin : Role::Designer));
    TRY(set_setting(state.core_db, cloud_token_key, token));

    // Before the sites are written, since the front page's links differ from another site's.
    if (is_self_hosted) {
        const auto chosen = choose_front_page(state, user);
        if (!chosen) log_failure("couldn't choose the front page: {}", chosen.error().message);
    }
    projects::restore_missing_sites(state);
    TRY(delete_setting(state.core_db, link_under_way_key));
    log_info("{}'s sites came from {}", user.name, state.settings.cloud_url);
    return user;
}

// Until the link is made, a crash leaves it to the next start to take away what it made, as a failure does now: the
// copy is then as it was before the connect began, and starting anew finds nothing of it.
Result<User> take_over_account(AppState& state, const json::Value& exported, std::string_view token) {
    const auto name = exported["user"]["name"].string_or();
    if (!valid_id(name)) return fail("an odd account name");
    TRY(set_setting(state.core_db, link_under_way_key, name));

    auto user = make_link(state, exported, token);
    if (user) return user;
    if (const auto undone = undo_link(state, name); !undone) {
        log_failure("couldn't take away the link that failed: {}", undone.error().message);
    }
    return user;
}

Task<Reply> post_cloud_connect(AppState& state, const Request& request) {
    const auto body = CO_TRY(json_body(request));
    CO_TRY(require_cloud(state.settings));
    const auto too_late = error_reply(409, "This Quenro already has its designer; sign in.");
    CO_TRY(co_await may_set_up(state, request, body, too_late));

    const auto name = typed_name(body);
    const auto password = body["password"].string_or();
    const auto token = CO_TRY(co_await cloud_sign_in(state, name, password));
    const auto exported = CO_TRY(
        co_await cloud_request(state, {.path = "/api/export", .name = name, .password = password, .session = token}));

    const auto turn = CO_TRY(take_setup_turn(state, too_late));
    const auto user =
        CO_TRY(co_await run_on(state.slow_work, [&] { return take_over_account(state, exported, token); }));
    co_await cloud_status(state);
    if (user.admin) remember_admin_host(state, request.headers.get("host").value_or(""));
    co_return start_session(state, request.headers, user);
}

Task<Reply> post_cloud_fresh(AppState& state, const Request& request) {
    const auto body = CO_TRY(json_body(request));
    const auto too_late = error_reply(404, "This Quenro already has its admin; sign in.");
    if (state.settings.connect_code.empty()) co_return too_late;
    CO_TRY(co_await may_set_up(state, request, body, too_late));

    const auto name = typed_name(body);
    if (name != admin_name) CO_TRY(or_reply(400, check_site_name(name)));
    const auto password = body["password"].string_or();
    if (count_chars(password) < shortest_password_chars) {
        co_return error_reply(400, "A password of 8 characters or more, please.");
    }

    const auto turn = CO_TRY(take_setup_turn(state, too_late));
    const auto hash = co_await make_password_hash(state, password);
    const auto id = CO_TRY(create_user(state.core_db, name, hash, Role::Admin));
    remember_admin_host(state, request.headers.get("host").value_or(""));
    co_return start_session(state, request.headers, {.id = id, .name = name, .admin = true});
}

// The copy's first account, signed in here, or whoever gives its password here too, as a sign-in would. In host mode
// anyone on the network reaches the copy, and each guess of a guest's would count against its owner: there she signs
// in first.
Task<Checked<>> require_first_account(AppState& state, const Request& request, std::string_view name,
                                      std::string_view password) {
    if (const auto user = CO_TRY(current_user(state, request.headers))) {
        if (user->name == name) co_return Checked<>{};
        co_return error_reply(403, fmt::format("Only {} signs this Quenro in to the cloud.", name));
    }
    if (state.settings.host_mode) co_return error_reply(401, "Sign in first.");
    const auto account = CO_TRY(with_context("couldn't read the accounts", user_by_name(state.core_db, name)));
    auto counted = CO_TRY(co_await begin_password_try(
        state, request.headers,
        {.realm = "designer",
         .typed = std::string(name),
         .account = account ? std::optional(designer_browser(account->user.id)) : std::nullopt}));
    if (account && co_await check_password(state, password, account->hash)) {
        counted.succeeded();
        co_return Checked<>{};
    }
    co_await pause_after_wrong_guess(state);
    co_return error_reply(401, "That password isn't right; give the one of this Quenro's account.");
}

// Only the account's owner signs in again, so that no one else can try the cloud password through the copy.
Task<Reply> post_cloud_verify(AppState& state, const Request& request) {
    const auto body = CO_TRY(json_body(request));
    const auto name = CO_TRY(first_account_name(state.core_db));
    if (!name) co_return error_reply(404, "No account here yet.");
    const auto password = body["password"].string_or();
    CO_TRY(co_await require_first_account(state, request, *name, password));

    CO_TRY(keep_cloud_token(state, CO_TRY(co_await cloud_sign_in(state, *name, password))));
    const auto status = co_await cloud_status(state);
    co_return json_reply(json::Object{{"state", link_status_word(status)}});
}

Reply get_export(AppState& state, const Request& request) {
    const auto user = TRY(require_user(state, request.headers));
    auto response = content_response(200, "application/json", TRY(export_account(state, user)));
    response.headers.set("cache-control", "no-store");
    return response;
}

}  // namespace

void undo_unfinished_link(AppState& state) {
    const auto stored = get_setting(state.core_db, link_under_way_key);
    if (!stored) {
        log_failure("couldn't read whether a link to the cloud was cut short: {}", stored.error().message);
        return;
    }
    const auto& name = *stored;
    if (!name) return;
    // Only an account's name is stored there, and nothing else names a folder to take away.
    if (!valid_id(*name)) {
        log_failure("couldn't take away the link to the cloud that a crash cut short: an odd account name");
        return;
    }
    if (const auto undone = undo_link(state, *name); !undone) {
        log_failure("couldn't take away the link to the cloud that a crash cut short: {}", undone.error().message);
        return;
    }
    log_info("took away the link to the cloud that a crash cut short");
}

void add_connect_routes(Router& routes) {
    routes.post("/api/cloud/connect", post_cloud_connect);
    routes.post("/api/cloud/fresh", post_cloud_fresh);
    routes.post("/api/cloud/verify", post_cloud_verify);
    routes.slow().get("/api/export", get_export);
}

}  // namespace quenro::cloud
