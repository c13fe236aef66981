/*
 * Cuts DXF text into pairs of group code and value, then cuts the pairs into entities at each code
 * 0, whose look-ups search their pairs from the front.
 */
#include "building/dxf/entity.h"

#include <algorithm>
#include <cstddef>

#include "base/number.h"
#include "base/text.h"

namespace quenro::building {

bool DxfPair::is(std::int32_t wanted_code, std::string_view word) const {
    return code == wanted_code && trim(value) == word;
}

std::optional<std::string_view> DxfEntity::trimmed(std::int32_t code) const {
    const auto pair = std::ranges::find(pairs, code, &DxfPair::code);
    if (pair == pairs.end()) return std::nullopt;
    return trim(pair->value);
}

double DxfEntity::number(std::int32_t code, double fallback) const {
    return trimmed(code).and_then(parse_double).value_or(fallback);
}

std::vector<DxfPair> split_dxf_pairs(std::string_view text) {
    const auto lines = split_lines(text);
    std::vector<DxfPair> pairs;
    // The bound leaves out a last line without a partner, and holds for an empty list too.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        // A bad code line takes its value line with it, so that later codes and values stay in
        // step.
        if (const auto code = parse_integer<std::int32_t>(trim(lines[i]))) pairs.push_back({*code, lines[i + 1]});
    }
    return pairs;
}

std::vector<DxfEntity> split_dxf_entities(std::span<const DxfPair> pairs) {
    std::vector<DxfEntity> entities;
    auto opener = std::ranges::find(pairs, group::kind, &DxfPair::code);
    while (opener != pairs.end()) {
        // Searching from behind the opener moves the loop on; two openers in a row give the first
        // an empty span.
        const auto next = std::ranges::find(opener + 1, pairs.end(), group::kind, &DxfPair::code);
        entities.push_back({.kind = trim(opener->value), .pairs = {opener + 1, next}});
        opener = next;
    }
    return entities;
}

}  // namespace quenro::building
