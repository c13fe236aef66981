/*
 * Serves the requests that hand work to Claude: a site from a description, a page from a
 * screenshot, a change to one part, and translations. Each handler has to pass `claude_gate`,
 * makes its call with what that returns, and answers 502 if the call fails. All but the
 * translations also hold a permit from the shared `claude_slots` during the call, and are refused
 * with 429 when none is free.
 */
#include "features/assistant/assistant.h"

#include <cstdint>
#include <string_view>

#include "ai/generation.h"
#include "ai/part_edit.h"
#include "ai/screenshot.h"
#include "ai/translation.h"
#include "app/request_body.h"
#include "base/number.h"
#include "base/text.h"
#include "features/assistant/gate.h"
#include "model/model_json.h"
#include "site/site_json.h"

namespace quenro::assistant {
namespace {

constexpr size_t min_description_chars = 8;
constexpr size_t max_description_chars = 1500;

constexpr std::string_view claude_is_busy = "Claude is busy with two requests already; try again in a minute.";

Task<Reply> generate_site(AppState& state, AssistantState& assistant, const Request& request) {
    const auto body = CO_TRY(json_body(request));
    const auto claude = CO_TRY(claude_gate(state, assistant, request));
    // The two limits work differently: a description of more than 1500 characters is cut and still
    // used, while one of fewer than 8 is refused. Trimming comes first, so spaces around the text
    // don't help it reach 8.
    const auto description = first_chars(trim(body["prompt"].as_string().value_or("")), max_description_chars);
    if (count_chars(description) < min_description_chars) {
        co_return error_reply(400, "Describe your business or website in a sentence or two.");
    }
    // `try_take` doesn't queue the request, so a full house is told at once. The permit stays in
    // this coroutine's frame across the wait for Claude and goes with it on every way out,
    // failures included. Naming it matters: a temporary would be gone before the call began.
    const auto permit = assistant.claude_slots.try_take();
    if (!permit) co_return error_reply(429, claude_is_busy);

    const auto generated = CO_TRY(or_reply(502, co_await ai::site_from_description(claude, description)));
    co_return json_reply(json::Object{
        {"site", site_to_value(generated.site)},
        {"template", generated.starter_id},
        {"why", generated.why},
        {"usage", json::Object{{"dollars", generated.dollars}}},
    });
}

uint32_t query_pixels(const Request& request, std::string_view name) {
    // A number that is missing or can't be read becomes 0, so "w=1280" gives 1280 and "w=wide"
    // gives 0. A bad size therefore doesn't refuse the picture.
    return parse_integer<uint32_t>(request.query_value(name).value_or("")).value_or(0);
}

Task<Reply> read_screenshot(AppState& state, AssistantState& assistant, const Request& request) {
    const auto claude = CO_TRY(claude_gate(state, assistant, request));
    const auto permit = assistant.claude_slots.try_take();
    if (!permit) co_return error_reply(429, "Two screenshots are being read already; try again in a minute.");
    // The header may carry parameters after the type: "image/png; name=shot" has to become
    // "image/png" before it is compared.
    const auto media_type = trim(before_any(request.headers.get_visible("content-type").value_or(""), ";"));
    if (!ai::is_readable_picture(media_type)) co_return error_reply(415, not_a_picture);

    const auto note = request.query_value("note").value_or("");
    // The request's body is the picture itself and not JSON, which is why the size and the note
    // come in the query.
    const ai::Screenshot screenshot{
        .picture = {.media_type = media_type, .bytes = request.body},
        .size = {.width = query_pixels(request, "w"), .height = query_pixels(request, "h")},
        .note = note,
    };
    const auto rebuilt = CO_TRY(or_reply(502, co_await ai::screenshot_to_page(claude, screenshot)));
    co_return json_reply(json::Object{
        {"page", page_to_value(rebuilt.page)},
        {"model", rebuilt.usage.model},
        {"usage", ai::usage_to_value(rebuilt.usage)},
    });
}

Task<Reply> edit_part(AppState& state, AssistantState& assistant, const Request& request) {
    const auto body = CO_TRY(json_body(request));
    const auto claude = CO_TRY(claude_gate(state, assistant, request));
    const auto permit = assistant.claude_slots.try_take();
    if (!permit) co_return error_reply(429, claude_is_busy);
    const auto instruction = body["instruction"].as_string().value_or("");
    // A refusal here returns the permit along with the coroutine, so an empty instruction doesn't
    // keep a slot.
    if (is_blank(instruction)) co_return error_reply(400, "Say what to change.");

    const auto answer = CO_TRY(or_reply(502, co_await ai::change_part(claude, body["part"], instruction)));
    co_return json_reply(json::Object{{"answer", answer.value}, {"usage", ai::usage_to_value(answer.usage)}});
}

// Translations take no permit: only the budgets bound them.
Task<Reply> translate_texts(AppState& state, AssistantState& assistant, const Request& request) {
    const auto body = CO_TRY(json_body(request));
    const auto claude = CO_TRY(claude_gate(state, assistant, request));
    const auto language = ai::language_by_code(body["lang"].string_or());
    // The language is settled before Claude is called, so an unknown code costs nothing.
    if (!language) co_return error_reply(400, "Chinese, English or Persian, please.");

    const auto answer = CO_TRY(or_reply(502, co_await ai::translate(claude, body["texts"], *language)));
    // Only `texts` is picked out of the answer; whatever else Claude put beside it isn't passed
    // on.
    co_return json_reply(json::Object{{"texts", answer.value["texts"]}, {"usage", ai::usage_to_value(answer.usage)}});
}

}  // namespace

void add_assistant_routes(Router& routes, AssistantState& assistant) {
    // The handlers take `assistant` by reference and share its slots, so it has to live for as
    // long as requests are served.
    routes.slow().post("/api/generate", {generate_site, assistant});
    routes.for_pictures().post("/api/vision", {read_screenshot, assistant});
    routes.post("/api/edit", {edit_part, assistant});
    routes.post("/api/translate", {translate_texts, assistant});
}

}  // namespace quenro::assistant
