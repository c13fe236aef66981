#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/result.h"

namespace quenro {

// How far one page may grow when its repeated nodes are expanded.
inline constexpr std::size_t max_page_copies = 200'000;
inline constexpr std::size_t max_page_filled_bytes = std::size_t{256} << 20;

// What is left of a page's allowance of copies, text and work. A small document can ask for any amount of each,
// since items multiply nodes and an item's values may hold placeholders themselves.
class GrowthBudget {
public:
    Result<void> spend_copies(std::size_t count);
    Result<void> spend_text(std::size_t bytes);

    // Checks that this much text could still be spent, before it is built.
    Result<void> make_room(std::size_t bytes) const;

    // Pays for one pass over this much text.
    Result<void> spend_work(std::size_t bytes);

    // Whether the text holds `mark`. Pays for the search.
    Result<bool> holds(std::string_view text, std::string_view mark);

    // The text with each `from` replaced by `to`, if there is room for it. Pays for the work, not for the text.
    Result<std::string> replace(std::string_view text, std::string_view from, std::string_view to);

private:
    static constexpr std::size_t passes_over_all_text = 8;

    std::size_t copies_ = max_page_copies;
    std::size_t text_ = max_page_filled_bytes;
    std::size_t work_ = passes_over_all_text * max_page_filled_bytes;
};

}  // namespace quenro
