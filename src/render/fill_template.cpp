/*
 * Copies a template from left to right, putting a value in place of each name.
 */
#include "render/fill_template.h"

#include "base/text.h"

namespace quenro {

std::string fill_template(std::string_view text, const TextMap& values) {
    std::string filled;
    while (const auto opening = split_first(text, "${")) {
        // Each "${" needs a closing "}" and a name that `values` holds, as neither is checked
        // here.
        const auto [name, rest] = split_first(opening->after, "}").value();
        append(filled, opening->before, values.at(std::string(name)));
        text = rest;
    }
    return filled.append(text);
}

}  // namespace quenro
