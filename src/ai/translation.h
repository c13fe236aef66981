#pragma once

#include <optional>
#include <string_view>

#include "ai/claude.h"
#include "base/result.h"
#include "base/task.h"
#include "json/value.h"

namespace quenro::ai {

struct Language {
    std::string_view code;
    std::string_view name;
};

// The language with exactly this code, if it is on offer.
std::optional<Language> language_by_code(std::string_view code);

// `texts` should be a list of {id, text}, and the answer's "texts" should be the same list translated. Neither is
// checked: matching them up is the editor's work.
Task<Result<ClaudeAnswer>> translate(const Claude& claude, const json::Value& texts, Language into);

}  // namespace quenro::ai
