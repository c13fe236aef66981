#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>

#include "db/db.h"

namespace quenro {

// The custom domains in memory, so that event threads can look one up without waiting for a database.
// For any number of threads.
class DomainMap {
public:
    // Replaces the map with what the database holds. On failure the map stays as it was.
    DbResult<> load(CoreDb& db);

    // The address of the site that a normalised domain shows.
    std::optional<std::string> address_of(std::string_view domain) const;

private:
    std::mutex loading_mutex_;  // keeps an older reading from replacing a newer one
    mutable std::shared_mutex mutex_;
    std::map<std::string, std::string, std::less<>> addresses_;
};

}  // namespace quenro
