#pragma once

#include <mutex>
#include <string>

#include "base/files.h"

namespace quenro::assistant {

// The dollars that the whole server has spent on the latest UTC day, kept in a file so that a restart doesn't reset
// them. For any number of threads.
class SpendDay {
public:
    // A file that is missing or unreadable counts as nothing spent.
    explicit SpendDay(Path file);

    double spent_today() const;
    // When the file can't be written, that is logged; the total still holds, and is written with the next one.
    void add(double dollars);

private:
    const Path file_;
    mutable std::mutex mutex_;
    std::string day_;
    double dollars_ = 0;
};

}  // namespace quenro::assistant
