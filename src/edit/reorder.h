#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace quenro::edit {

// Moves the element at `from` by a signed step, stopping at either end. Returns where it comes to rest.
template <class T>
std::size_t move_by(std::vector<T>& list, std::size_t from, std::int64_t step) {
    const auto start = static_cast<std::int64_t>(from);
    const auto end = start + std::clamp<std::int64_t>(step, -start, std::ssize(list) - 1 - start);

    T moved = std::move(list[from]);
    list.erase(list.begin() + start);
    list.insert(list.begin() + end, std::move(moved));
    return static_cast<std::size_t>(end);
}

}  // namespace quenro::edit
