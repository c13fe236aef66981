/*
 * Reads the custom domains into a fresh map and then swaps it in, so that lookups wait for the
 * swap but not for the database.
 */
#include "app/hosts/domain_map.h"

#include <utility>

#include "db/domains.h"

namespace quenro {

DbResult<> DomainMap::load(CoreDb& db) {
    const std::lock_guard loading(loading_mutex_);
    decltype(addresses_) addresses;
    for (auto& [domain, address] : TRY(all_domains(db))) addresses.emplace(std::move(domain), std::move(address));

    const std::lock_guard lock(mutex_);
    // The old entries are freed after `lock` is released, since `addresses` was declared before
    // it.
    addresses_.swap(addresses);
    return {};
}

std::optional<std::string> DomainMap::address_of(std::string_view domain) const {
    const std::shared_lock lock(mutex_);
    const auto found = addresses_.find(domain);
    if (found == addresses_.end()) return std::nullopt;
    return found->second;
}

}  // namespace quenro
