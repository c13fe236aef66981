/*
 * Turns a description of a business into a finished site by way of two answers from Claude. The
 * first names a template and perhaps the site; the second gives new words for that template's
 * texts and tables. The calls can't run side by side, because the second prompt is built from the
 * starter that the first answer chose. An error from either one ends the work before a site is
 * returned.
 */
#include "ai/generation.h"

#include <utility>
#include <vector>

#include <fmt/format.h>

#include "ai/rewrite.h"
#include "ai/schemas.h"
#include "ai/trimmed_text.h"
#include "base/ideograph.h"
#include "base/log.h"
#include "base/text.h"
#include "embedded/pick_prompt.h"
#include "embedded/rewrite_prompt.h"
#include "gallery/starter_site.h"
#include "gallery/template_list.h"
#include "json/writer.h"
#include "site/repair.h"

namespace quenro::ai {
namespace {

struct Pick {
    std::string starter_id;
    std::string site_name;  // may be empty
};

ClaudeRequest pick_request(std::string_view description) {
    std::vector<std::string> starters;
    for (const auto& row : gallery::template_list) {
        // The id leads each line because the answer has to give it back: `read_pick` passes it on
        // as the key for `starter_site`.
        starters.push_back(fmt::format("{}: {} ({}) - {}", row.id, row.name, row.category, row.description));
    }
    return {
        .system = embedded::pick_prompt,
        .text = fmt::format("The website someone wants:\n\"{}\"\n\n"
                            "The templates:\n{}",
                            description, join(starters, "\n")),
        .schema = pick_schema(),
        .effort = Effort::Low,
    };
}

Pick read_pick(const json::Value& answer) {
    // An answer without a template falls back to "landing"; an id that is given but unknown is
    // left for `starter_site` to turn down.
    return {.starter_id = answer["template"].string_or("landing"), .site_name = trimmed_text(answer["name"])};
}

ClaudeRequest rewrite_request(std::string_view description, const Pick& pick, const Site& starter) {
    return {
        .system = embedded::rewrite_prompt,
        .text = fmt::format("The business:\n\"{}\"\n"
                            "Its name: {}\n\n"
                            "The template: {}. Its colours: {}\n\n"
                            "Its texts (id -> words):\n{}\n\n"
                            "Its tables (give 3 to 9 rows each):\n{}",
                            description, pick.site_name, pick.starter_id, json::write(starter.tokens.colors),
                            json::write(offered_texts(starter)), json::write(offered_tables(starter))),
        .schema = answer_schema(),
        .effort = Effort::Medium,
    };
}

}  // namespace

// `description` is a view that is read again after both calls, so its text and `claude` must
// outlive the task.
Task<Result<GeneratedSite>> site_from_description(const Claude& claude, std::string_view description) {
    const auto picked = CO_TRY(co_await ask_claude(claude, pick_request(description)));
    const auto pick = read_pick(picked.value);
    auto site = gallery::starter_site(pick.starter_id);
    if (!site) co_return fail("Claude picked a template that isn't there.");

    const auto rewritten = CO_TRY(co_await ask_claude(claude, rewrite_request(description, pick, *site)));
    // The starter is still exactly as it was offered, so the ids in the answer match its nodes and
    // tables.
    apply_rewrite(*site, rewritten.value);
    if (!pick.site_name.empty()) site->name = pick.site_name;
    // The language follows the description, not the answer; without an ideograph the starter's own
    // stays.
    if (has_ideograph(description)) site->lang = "zh";
    // Comes last, so that it sees the new words, rows, name and language together.
    repair_site(*site);

    const double dollars = picked.usage.dollars + rewritten.usage.dollars;
    log_info("a site generated from a description ({}, ${:.3f})", pick.starter_id, dollars);
    co_return GeneratedSite{
        .site = std::move(*site),
        .starter_id = pick.starter_id,
        .why = picked.value["why"],
        .dollars = dollars,
    };
}

}  // namespace quenro::ai
