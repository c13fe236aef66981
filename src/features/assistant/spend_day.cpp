#include "features/assistant/spend_day.h"

#include <utility>

#include "base/clock.h"
#include "base/log.h"
#include "json/json.h"

namespace quenro::assistant {

SpendDay::SpendDay(Path file) : file_(std::move(file)) {
    const auto stored = json::parse(read_file(file_).value_or("")).value_or(nullptr);
    day_ = stored["day"].string_or();
    dollars_ = stored["dollars"].f64_or();
}

double SpendDay::spent_today() const {
    const std::scoped_lock lock(mutex_);
    return day_ == today() ? dollars_ : 0;
}

void SpendDay::add(double dollars) {
    const std::scoped_lock lock(mutex_);
    if (const auto day = today(); std::exchange(day_, day) != day) dollars_ = 0;
    dollars_ += dollars;
    const auto kept = replace_file(file_, json::write(json::Object{{"day", day_}, {"dollars", dollars_}}));
    if (!kept) log_failure("couldn't keep today's AI spend in {}: {}", file_.native(), kept.error().message);
}

}  // namespace quenro::assistant
