#include "features/cloud/link_gate.h"

#include <fmt/format.h>

#include "app/access.h"
#include "app/names.h"
#include "base/clock.h"
#include "base/text.h"
#include "features/cloud/cloud.h"
#include "features/cloud/pages.h"
#include "net/url.h"

namespace quenro::cloud {
namespace {

// What it takes to open the gate, or to leave for the cloud's editor.
constexpr std::string_view ungated_routes[] = {"/api/login",       "/api/status",       "/api/logout",
                                               "/api/cloud/check", "/api/cloud/verify", "/api/desktop/mode"};

// The answer of a shut gate, or nothing for a request that it lets through.
using Guard = std::optional<Response> (*)(AppState&, const Request&);

std::optional<Response> guard_editor(AppState& state, const Request& /*request*/) {
    if (!has_users(state.core_db).value_or(true)) return std::nullopt;
    auto page = lock_page(state.settings);
    // It has the editor's address, and mustn't be remembered for it.
    page.headers.set("cache-control", "no-store");
    return page;
}

std::optional<Response> guard_api(AppState& state, const Request& request) {
    // Where the sign-in can't be read, the route itself says so.
    if (!current_user(state, request.headers).value_or(std::nullopt)) return std::nullopt;
    const auto message = fmt::format("Quenro needs to reach {} to check your account: connect to the internet.",
                                     state.settings.cloud_url);
    return json_reply(json::Object{{"cloud_needed", true}, {"error", message}}, 403);
}

Guard guard_of(std::string_view path) {
    if (is_editor_path(path)) return guard_editor;
    if (path.starts_with("/api/") && !is_one_of(path, ungated_routes)) return guard_api;
    return nullptr;
}

Task<Response> answer_guarded(AppState& state, const Request& request, Guard guard, const Dispatch& onward) {
    if (auto refusal = guard(state, request)) co_return std::move(*refusal);
    if (const auto* handoff = std::get_if<Handoff>(&onward)) co_return co_await handoff->endpoint(request);
    co_return std::get<Response>(onward);
}

}  // namespace

Dispatch link_gate(AppState& state, std::string_view path, Dispatch onward) {
    if (!is_desktop_copy(state.settings) || state.cloud_link.is_confirmed(now_secs())) return onward;
    const auto guard = guard_of(percent_decode(path));
    if (guard == nullptr) return onward;

    const auto* handoff = std::get_if<Handoff>(&onward);
    auto* pool = handoff != nullptr ? handoff->pool : &state.workers;
    const auto endpoint = [&state, guard, onward = std::move(onward)](const Request& request) {
        return answer_guarded(state, request, guard, onward);
    };
    return Handoff{.endpoint = endpoint, .pool = pool};
}

}  // namespace quenro::cloud
