/*
 * Keeps the total of a single day in memory and rewrites the file at each addition.
 */
#include "app/daily_spend.h"

#include <utility>

#include "json/json.h"

namespace quenro {

DailySpend::DailySpend(Path file) : file_(std::move(file)) {
    const auto stored = json::parse(read_file(file_).value_or("")).value_or(nullptr);
    day_ = stored["day"].string_or();
    dollars_ = stored["dollars"].f64_or();
}

double DailySpend::spent_on(std::string_view day) const {
    const std::scoped_lock lock(mutex_);
    return day == day_ ? dollars_ : 0;
}

void DailySpend::add(std::string_view day, double dollars) {
    const std::scoped_lock lock(mutex_);
    // Another day starts from zero: with 3 dollars stored for one day, adding 2 for the next
    // leaves 2.
    dollars_ = (day == day_ ? dollars_ : 0) + dollars;
    day_ = day;
    (void)replace_file(file_, json::write(json::Object{{"day", day_}, {"dollars", dollars_}}));
}

}  // namespace quenro
