#include "features/assistant/gate.h"

#include <cstdint>

#include <fmt/format.h>

#include "app/access.h"
#include "base/log.h"
#include "base/number.h"
#include "db/spend_user.h"

namespace quenro::assistant {
namespace {

Checked<> check_budgets(AppState& state, const AssistantState& assistant, const User& user) {
    const auto& settings = state.settings;
    // A spend that can't be read is no spend of nothing: the call waits until it can be counted.
    if (!user.admin && TRY(user_spend_today(state.core_db, user.id)) >= settings.user_dollars) {
        return error_reply(429, fmt::format("Your Claude budget for today (${}) is used up; try again tomorrow.",
                                            format_shortest(settings.user_dollars)));
    }
    if (assistant.spend_today.spent_today() >= settings.daily_dollars) {
        return error_reply(429, fmt::format("Today's budget (${}) is used up; try again tomorrow.",
                                            format_shortest(settings.daily_dollars)));
    }
    return {};
}

// The answer has been paid for, so a failure here doesn't keep it from the user.
void record_spend(AppState& state, AssistantState& assistant, int64_t user_id, double dollars) {
    assistant.spend_today.add(dollars);
    if (const auto added = add_user_spend(state.core_db, user_id, dollars); !added) {
        log_failure("couldn't record an account's spending: {}", added.error().message);
    }
}

}  // namespace

Checked<ai::Claude> claude_gate(AppState& state, AssistantState& assistant, const Request& request) {
    const auto& key = state.settings.anthropic_key;
    if (!key) {
        return error_reply(503,
                           "No Claude API key: set ANTHROPIC_API_KEY or put it in ~/.quenro/anthropic-key, "
                           "then restart quenro serve.");
    }
    const auto user = TRY(current_user(state, request.headers));
    if (!user) return error_reply(401, "Sign in to use Claude.");
    TRY(check_budgets(state, assistant, *user));

    return ai::Claude{
        .http = state.http_client,
        .url = state.settings.anthropic_url,
        .key = *key,
        .stop = request.hung_up,
        // The account is settled now, so that signing out during the call doesn't make it free.
        .on_billed = [&state, &assistant,
                      user_id = user->id](double dollars) { record_spend(state, assistant, user_id, dollars); },
    };
}

}  // namespace quenro::assistant
