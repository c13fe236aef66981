#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "base/files.h"

namespace quenro {

// The dollars that the whole server has spent on the latest day, kept in a file so that a restart doesn't reset them.
// A day is a `day_key`. For any number of threads.
class DailySpend {
public:
    // A file that is missing or unreadable counts as nothing spent.
    explicit DailySpend(Path file);

    double spent_on(std::string_view day) const;
    // When the file can't be written, the total still holds, and is written with the next one.
    void add(std::string_view day, double dollars);

private:
    const Path file_;
    mutable std::mutex mutex_;
    std::string day_;
    double dollars_ = 0;
};

}  // namespace quenro
