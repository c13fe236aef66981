#include "site/growth_budget.h"

#include "base/text.h"

namespace quenro {
namespace {

// What a pass costs however short its text, in bytes of a long one.
constexpr std::size_t pass_overhead = 32;

// A search may compare the whole mark at every byte of the text. This many bytes of it count as one step.
constexpr std::size_t bytes_compared_at_once = 64;

std::size_t search_cost(std::string_view text, std::string_view mark) {
    return mark.size() + (text.size() * (1 + (mark.size() / bytes_compared_at_once)));
}

std::size_t count_marks(std::string_view text, std::string_view mark) {
    std::size_t count = 0;
    for (auto halves = split_first(text, mark); halves; halves = split_first(halves->after, mark)) ++count;
    return count;
}

std::unexpected<Error> too_much_text() {
    return fail("a page's repeated items make too much text");
}

}  // namespace

Result<void> GrowthBudget::spend_copies(std::size_t count) {
    if (count > copies_) return fail("a page's repeated items make too many nodes");
    copies_ -= count;
    return {};
}

Result<void> GrowthBudget::spend_text(std::size_t bytes) {
    TRY(make_room(bytes));
    text_ -= bytes;
    return {};
}

Result<void> GrowthBudget::make_room(std::size_t bytes) const {
    if (bytes > text_) return too_much_text();
    return {};
}

Result<void> GrowthBudget::spend_work(std::size_t bytes) {
    if (bytes + pass_overhead > work_) return too_much_text();
    work_ -= bytes + pass_overhead;
    return {};
}

Result<bool> GrowthBudget::holds(std::string_view text, std::string_view mark) {
    TRY(spend_work(search_cost(text, mark)));
    return text.contains(mark);
}

Result<std::string> GrowthBudget::replace(std::string_view text, std::string_view from, std::string_view to) {
    TRY(spend_work(search_cost(text, from)));
    const std::size_t count = count_marks(text, from);
    const std::size_t size = text.size() - (count * from.size()) + (count * to.size());
    TRY(make_room(size));
    TRY(spend_work(size));
    return replace_all(text, from, to);
}

}  // namespace quenro
