/*
 * Supplies the shared theme and the basic card from which the templates are built. The colour
 * names defined here are what the pages refer to with a "$", such as "$primary", so renaming one
 * means changing every page that uses it.
 */
#include "gallery/templates/theme.h"

#include <utility>

#include "gallery/sections/looks.h"

namespace quenro::gallery {

Site template_site(std::string_view name, std::uint32_t width, Page layout) {
    Tokens theme{
        .colors =
            {
                {"primary", "#4f46e5"},
                {"primary-soft", "#eef2ff"},
                {"ink", "#111827"},
                {"muted", "#6b7280"},
                {"line", "#e5e7eb"},
                {"surface", "#f9fafb"},
            },
        .font = "Inter",
    };
    return new_site(name, width, std::move(theme), std::move(layout));
}

NodeBuilder add_white_card(NodeBuilder parent, std::string_view name) {
    return parent.add_box(name).set_bg("#ffffff").set_border(thin_border);
}

}  // namespace quenro::gallery
