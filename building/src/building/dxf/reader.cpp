#include "building/dxf/reader.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "base/number.h"
#include "base/text.h"
#include "building/dxf/decoder.h"
#include "building/dxf/entity.h"

namespace quenro::building {
namespace {

using Pairs = std::span<const DxfPair>;

// The pairs after the first one with this code and value; none when there is no such pair.
Pairs after(Pairs pairs, std::int32_t code, std::string_view word) {
    const auto found = std::ranges::find_if(pairs, [&](const DxfPair& pair) { return pair.is(code, word); });
    return found == pairs.end() ? Pairs{} : Pairs{found + 1, pairs.end()};
}

std::int64_t read_units(Pairs pairs) {
    const Pairs rest = after(pairs, group::variable, "$INSUNITS");
    return rest.empty() ? 0 : parse_integer<std::int64_t>(trim(rest.front().value)).value_or(0);
}

// The body of the last section called `name`. A section that is never closed runs to the end of the file.
Pairs find_section(Pairs pairs, std::string_view name) {
    Pairs body;
    while (true) {
        pairs = after(pairs, group::kind, "SECTION");
        if (pairs.empty()) return body;

        const auto start = pairs.begin() + 1;
        const auto end =
            std::find_if(start, pairs.end(), [](const DxfPair& pair) { return pair.is(group::kind, "ENDSEC"); });
        if (trim(pairs.front().value) == name) body = {start, end};
        pairs = {end, pairs.end()};
    }
}

// A block that is never closed is dropped; a later block replaces an earlier one of its name.
DxfBlocks read_blocks(Pairs section) {
    DxfBlocks blocks;
    std::optional<DxfBlock> open;
    for (const DxfEntity& entity : split_dxf_entities(section)) {
        if (entity.kind == "BLOCK") {
            open = DxfBlock{.name = entity.name(), .base = entity.point()};
        } else if (open && entity.kind == "ENDBLK") {
            const auto name = open->name;
            blocks.insert_or_assign(name, std::move(*open));
            open.reset();
        } else if (open) {
            open->entities.push_back(entity);
        }
    }
    return blocks;
}

}  // namespace

DxfDrawing read_dxf(std::string_view text) {
    const std::string valid_text = lossy_utf8(text);
    const auto pairs = split_dxf_pairs(valid_text);
    const auto blocks = read_blocks(find_section(pairs, "BLOCKS"));

    DxfDrawing drawing{.units = read_units(pairs)};
    decode_dxf_entity(split_dxf_entities(find_section(pairs, "ENTITIES")), blocks, {}, drawing.items);
    return drawing;
}

}  // namespace quenro::building
