#include "gallery/sections/forms.h"

#include <string_view>
#include <vector>

#include "gallery/sections/bands.h"
#include "gallery/sections/cards.h"

namespace quenro::gallery {

NodeBuilder add_form_card(NodeBuilder parent, std::string_view name, std::string_view bg) {
    return add_panel(parent, name, 12, 28).set_bg(bg).set_width("fill");
}

NodeBuilder add_field(NodeBuilder form, const FormField& field) {
    return form.add_input(field.name, field.placeholder);
}

void add_fields(NodeBuilder form, const std::vector<FormField>& fields) {
    for (const FormField& field : fields) add_field(form, field);
}

NodeBuilder add_send_button(NodeBuilder form, std::string_view name, std::string_view label) {
    return add_primary_button(form, name, label).set_width("fill").set_padding(14, 20);
}

NodeBuilder add_inline_button(NodeBuilder form, std::string_view name, std::string_view label) {
    return add_primary_button(form, name, label).set_padding(11, 20);
}

}  // namespace quenro::gallery
