/*
 * Looks a target language up in a fixed table and sends Claude a list of texts to translate, as
 * one low-effort request whose answer must fit a schema.
 */
#include "ai/translation.h"

#include <utility>

#include <fmt/format.h>

#include "ai/schemas.h"
#include "embedded/translate_prompt.h"
#include "json/writer.h"

namespace quenro::ai {
namespace {

constexpr Language languages[] = {
    {.code = "en", .name = "English"},
    {.code = "fa", .name = "Persian (Farsi)"},
    {.code = "zh", .name = "Simplified Chinese"},
};

}  // namespace

std::optional<Language> language_by_code(std::string_view code) {
    for (const auto& language : languages) {
        // The match is exact, so "en" finds English while "EN" or "en-US" finds nothing.
        if (language.code == code) return language;
    }
    return std::nullopt;
}

Task<Result<ClaudeAnswer>> translate(const Claude& claude, const json::Value& texts, Language into) {
    // The texts go in as JSON, so their ids travel with them and the answer can be matched up.
    ClaudeRequest request{
        .system = embedded::translate_prompt,
        .text = fmt::format("Translate into {} ({}):\n{}", into.name, into.code, json::write(texts)),
        .schema = texts_schema(),
        .effort = Effort::Low,
    };
    return ask_claude(claude, std::move(request));
}

}  // namespace quenro::ai
