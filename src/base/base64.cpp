#include "base/base64.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/text.h"

namespace quenro {
namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t no_digit = 0xFF;

constexpr auto digit_values = [] {
    std::array<uint8_t, 256> values{};
    values.fill(no_digit);
    for (uint8_t value = 0; const char digit : alphabet) values[static_cast<uint8_t>(digit)] = value++;
    return values;
}();

uint8_t digit_value(char digit) {
    return digit_values[static_cast<uint8_t>(digit)];
}

}  // namespace

std::string base64_encode(std::string_view bytes) {
    std::string text((bytes.size() + 2) / 3 * 4, '=');
    auto out = text.begin();
    uint32_t bits = 0;
    unsigned count = 0;
    for (const char byte : bytes) {
        bits = bits << 8U | static_cast<uint8_t>(byte);
        for (count += 8; count >= 6; count -= 6) *out++ = alphabet[bits >> (count - 6) & 0x3FU];
    }
    if (count > 0) *out = alphabet[bits << (6 - count) & 0x3FU];
    return text;
}

std::optional<std::string> base64_decode(std::string_view text) {
    const auto digits = trim_end(text, "=");
    const auto padding = text.size() - digits.size();
    if (text.size() % 4 != 0 || padding > 2) return std::nullopt;
    if (std::ranges::any_of(digits, [](char digit) { return digit_value(digit) == no_digit; })) return std::nullopt;

    const unsigned unused_bits = (1U << 2 * padding) - 1;
    if (padding > 0 && (digit_value(digits.back()) & unused_bits) != 0) return std::nullopt;
    return base64_decode_lenient(digits);
}

std::string base64_decode_lenient(std::string_view text) {
    std::string bytes(text.size() * 3 / 4, '\0');
    auto out = bytes.begin();
    uint32_t bits = 0;
    unsigned count = 0;
    for (const char digit : text) {
        const auto value = digit_value(digit);
        if (value == no_digit) continue;
        bits = bits << 6U | value;
        count += 6;
        if (count >= 8) {
            count -= 8;
            *out++ = static_cast<char>(bits >> count);
        }
    }
    bytes.erase(out, bytes.end());
    return bytes;
}

}  // namespace quenro
