/*
 * Lays out key figures as a one-row grid of equal components, taking sizes, names and colours from
 * the caller's `FigureLook`.
 */
#include "gallery/sections/figures.h"

#include <cstdint>
#include <span>
#include <string>

#include "gallery/sections/texts.h"
#include "model/names.h"

namespace quenro::gallery {

void add_figures(NodeBuilder parent, std::span<const Fact> facts, const FigureLook& look) {
    const std::string name(look.name);
    // The column count is the number of facts, so four facts make four columns and a longer list
    // narrows the boxes instead of wrapping.
    const auto grid = parent.add_box(name + " grid").grid(static_cast<std::uint32_t>(facts.size()), 20);

    for (const Fact& fact : facts) {
        const auto box = grid.add_box(name).column(look.gap).set_align("center").set_component(component_name(name));
        box.set_bg(look.bg).set_radius(look.radius);
        box->layout.padding = look.padding;
        add_accent_text(box, look.number_name, fact.number, look.number_size, look.number_weight);
        add_muted_text(box, name + " label", fact.label, look.label_size);
    }
}

}  // namespace quenro::gallery
