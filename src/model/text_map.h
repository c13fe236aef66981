#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace quenro {

// Texts by key, in byte order of the keys. Look-ups take a string_view.
using TextMap = std::map<std::string, std::string, std::less<>>;

// The text stored under `key`, or the empty text. The view lasts as long as the entry.
inline std::string_view text_at(const TextMap& map, std::string_view key) {
    const auto entry = map.find(key);
    return entry == map.end() ? std::string_view{} : entry->second;
}

}  // namespace quenro
