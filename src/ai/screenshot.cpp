/*
 * Has Claude rebuild a screenshot and turns the answer into an editable page. The picture, its
 * size and the person's note go out in one request; an error from the call or from
 * `page_from_answer` is passed on to the caller.
 */
#include "ai/screenshot.h"

#include <string>
#include <utility>

#include <fmt/format.h>

#include "ai/page_from_answer.h"
#include "ai/schemas.h"
#include "base/text.h"
#include "embedded/screenshot_prompt.h"

namespace quenro::ai {
namespace {

std::string screenshot_prompt(ImageSize size, std::string_view note) {
    auto prompt =
        fmt::format("Rebuild this screenshot ({}×{} pixels) as an Quenro component tree.", size.width, size.height);
    // A blank note adds nothing, not even its heading.
    if (!is_blank(note)) append(prompt, "\n\nFrom the person: ", trim(note));
    return prompt;
}

}  // namespace

bool is_readable_picture(std::string_view media_type) {
    return is_one_of(media_type, {"image/png", "image/jpeg", "image/webp", "image/gif"});
}

Task<Result<RebuiltPage>> screenshot_to_page(const Claude& claude, Screenshot screenshot) {
    ClaudeRequest request{
        .system = embedded::screenshot_prompt,
        .picture = screenshot.picture,
        .text = screenshot_prompt(screenshot.size, screenshot.note),
        .schema = page_tree_schema(),
        .effort = Effort::High,
    };
    const auto answer = CO_TRY(co_await ask_claude(claude, std::move(request)));
    auto page = CO_TRY(page_from_answer(answer.value));
    co_return RebuiltPage{.page = std::move(page), .usage = answer.usage};
}

}  // namespace quenro::ai
