// Pushing and pulling projects: the copy's routes, and those of the cloud that they call.

#include "app/access.h"
#include "app/request_body.h"
#include "base/clock.h"
#include "base/log.h"
#include "base/number.h"
#include "db/settings.h"
#include "features/cloud/client.h"
#include "features/cloud/cloud.h"
#include "features/cloud/form_addresses.h"
#include "features/cloud/sync_payload.h"
#include "json/json.h"

namespace quenro::cloud {
namespace {

// Both this program's own route and the path it calls at the cloud, so the two ends meet only
// while they have the same value here.
constexpr std::string_view sync_path = "/api/sync";
constexpr std::string_view pushed_key = "cloud_pushed";
constexpr std::string_view pulled_key = "cloud_pulled";

void readdress_forms(json::Value& payload, std::string_view from_url, std::string_view to_url) {
    // A payload of another shape is left as it is, for apply_pulled to judge. The test also makes
    // sure that the lookup below finds an array to walk through.
    if (!payload["projects"].is_array()) return;
    for (auto& project : *payload.find("projects")->as_array()) {
        const auto body = project["body"].as_string();
        // With `from_url` A and `to_url` B, "A/api/form/7" becomes "B/api/form/7", while a link to
        // "A/app" stays as it is.
        if (body) project.set("body", rewrite_form_addresses(*body, from_url, to_url));
    }
}

// The projects have arrived by now, so a time that can't be noted doesn't make the sync a failure.
Response finish_sync(AppState& state, std::string_view time_key, const json::Value& result) {
    if (const auto noted = set_setting(state.core_db, time_key, std::to_string(now_secs())); !noted) {
        log_failure("couldn't note the time of a sync: {}", noted.error().message);
    }

    json::Object reply{{"cloud", state.settings.cloud_url}};
    // Both directions end with a result of apply_pulled: a pull calls it on this end, and a push
    // gets it back as the answer of the cloud's post_sync.
    for (const auto* key : {"saved", "same", "skipped", "published"}) reply.set(key, result[key]);
    return json_reply(reply);
}

Reply get_sync(AppState& state, const Request& request) {
    const auto user = TRY(require_user(state, request.headers));
    auto response = json_reply(TRY(export_payload(state, user)));
    response.headers.set("cache-control", "no-store");
    return response;
}

Reply post_sync(AppState& state, const Request& request) {
    const auto payload = TRY(json_body(request));
    const auto user = TRY(require_user(state, request.headers));
    // 400, since the payload is the caller's own; post_cloud_pull gives 502 for the same failure,
    // since there the cloud sent it.
    return json_reply(TRY(or_reply(400, apply_pulled(state, user, payload))));
}

Task<Reply> post_cloud_push(AppState& state, const Request& request) {
    const auto body = CO_TRY(json_body(request));
    const auto user = CO_TRY(require_user(state, request.headers));
    CO_TRY(require_cloud(state.settings));

    auto payload = CO_TRY(export_payload(state, user));
    // Done on the exported payload, so the projects stored here keep their addresses, and done on
    // this end, since post_sync hands on what it gets without readdressing it.
    readdress_forms(payload, state.settings.public_url, state.settings.cloud_url);
    const auto password = body["password"].string_or();
    const auto result = CO_TRY(co_await cloud_request(
        state, {.path = sync_path, .body = json::write(payload), .name = user.name, .password = password}));
    co_return finish_sync(state, pushed_key, result);
}

Task<Reply> post_cloud_pull(AppState& state, const Request& request) {
    const auto body = CO_TRY(json_body(request));
    const auto user = CO_TRY(require_user(state, request.headers));

    const auto password = body["password"].string_or();
    auto payload = CO_TRY(co_await cloud_request(state, {.path = sync_path, .name = user.name, .password = password}));
    // The reverse of a push. It has to come before apply_pulled, or the forms of the pulled
    // projects would go on posting to the cloud.
    readdress_forms(payload, state.settings.cloud_url, state.settings.public_url);
    const auto result = CO_TRY(or_reply(502, apply_pulled(state, user, payload)));
    co_return finish_sync(state, pulled_key, result);
}

}  // namespace

json::Value cloud_info(AppState& state) {
    if (!is_desktop_copy(state.settings)) return nullptr;

    const auto time_of = [&](std::string_view key) {
        return parse_integer(shown_setting(state.core_db, key).value_or(""));
    };
    // `linked` tells only that a session is kept, not that the cloud still accepts it; a session
    // that can't be read counts as none.
    return json::Object{
        {"desktop", true},
        {"url", state.settings.cloud_url},
        {"linked", !cloud_token(state).value_or("").empty()},
        {"pushed", time_of(pushed_key)},
        {"pulled", time_of(pulled_key)},
    };
}

void add_sync_routes(Router& routes) {
    routes.slow().get(sync_path, get_sync);
    routes.slow().post(sync_path, post_sync);
    routes.slow().post("/api/cloud/push", post_cloud_push);
    routes.slow().post("/api/cloud/pull", post_cloud_pull);
}

}  // namespace quenro::cloud
