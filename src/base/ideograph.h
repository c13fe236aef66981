#pragma once

#include <algorithm>
#include <string_view>

#include "base/text.h"

namespace quenro {

// Whether the text holds a Chinese character of the main block, U+4E00 to U+9FFF.
inline bool has_ideograph(std::string_view text) {
    return std::ranges::any_of(Chars(text), [](char32_t c) { return c >= U'\u4E00' && c <= U'\u9FFF'; });
}

}  // namespace quenro
