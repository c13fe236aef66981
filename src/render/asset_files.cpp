#include "render/asset_files.h"

#include <utility>

#include "base/base64.h"
#include "base/text.h"
#include "site/site.h"

namespace quenro {
namespace {

// Takes both alphabets, and white space and padding anywhere, but nothing else.
std::optional<std::string> decode_payload(std::string_view payload) {
    std::string digits;
    digits.reserve(payload.size() + 1);
    for (const char character : payload) {
        if (is_ascii_alphanumeric(character) || character == '+' || character == '/') {
            digits += character;
        } else if (character == '-' || character == '_') {
            digits += character == '-' ? '+' : '/';
        } else if (!std::string_view("\t\n\f\r =").contains(character)) {
            return std::nullopt;
        }
    }

    // A lone last digit still gives a byte, filled up with zero bits.
    if (digits.size() % 4 == 1) digits += 'A';
    return base64_decode_lenient(digits);
}

// Archives are unpacked on Windows too, where a backslash parts folders.
bool stays_in_folder(std::string_view name) {
    constexpr std::string_view separators = "/\\";
    return !name.empty() && !separators.contains(name.front()) && !name.contains('\0') &&
           !is_one_of("..", split_any(name, separators));
}

}  // namespace

std::optional<std::string> data_url_bytes(std::string_view address) {
    const auto halves = split_first(address, ",");
    if (!halves) return std::nullopt;
    return halves->before.ends_with(";base64") ? decode_payload(halves->after) : std::string(halves->after);
}

std::vector<SiteFile> asset_files(const Site& site) {
    std::vector<SiteFile> files;
    for (const auto& [name, address] : site.assets) {
        if (!stays_in_folder(name)) continue;
        if (auto bytes = data_url_bytes(address)) files.push_back({.path = name, .bytes = std::move(*bytes)});
    }
    return files;
}

}  // namespace quenro
