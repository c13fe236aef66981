#include "site/growth_budget.h"

#include "base/text.h"

namespace quenro {
namespace {

// What a pass costs however short its text, in bytes of a long one.
constexpr std::size_t pass_overhead = 32;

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

Result<std::string> GrowthBudget::replace(std::string_view text, std::string_view from, std::string_view to) {
    const auto pieces = split(text, from);
    const std::size_t count = pieces.size() - 1;
    const std::size_t size = text.size() - count * from.size() + count * to.size();
    TRY(make_room(size));
    TRY(spend_work(size));
    return join(pieces, to);
}

}  // namespace quenro
