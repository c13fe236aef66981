/*
 * Assembles forms from panels, inputs and primary buttons, returning the builder of most pieces so
 * that the caller can go on styling them.
 */
#include "gallery/sections/forms.h"

#include <string>
#include <string_view>
#include <vector>

#include "gallery/sections/bands.h"
#include "gallery/sections/buttons.h"
#include "gallery/sections/cards.h"

namespace quenro::gallery {

NodeBuilder add_form_card(NodeBuilder parent, std::string_view name, std::string_view bg) {
    // The panel's own background is replaced by `bg`, and the "fill" width lets the card take its
    // share of the row.
    return add_panel(parent, name, 12, 28).set_bg(bg).set_width("fill");
}

NodeBuilder add_field(NodeBuilder form, const FormField& field) {
    return form.add_input(field.name, field.placeholder);
}

// Inputs follow the order of the list. Their builders are dropped, so a field that needs further
// styling has to go through `add_field`.
void add_fields(NodeBuilder form, const std::vector<FormField>& fields) {
    for (const FormField& field : fields) add_field(form, field);
}

NodeBuilder add_send_button(NodeBuilder form, std::string_view name, std::string_view label) {
    return add_primary_button(form, name, label).set_width("fill").set_padding(14, 20);
}

NodeBuilder add_inline_button(NodeBuilder form, std::string_view name, std::string_view label) {
    // Sets no width, unlike `add_send_button`, so that the input beside it keeps the rest of the
    // line.
    return add_primary_button(form, name, label).set_padding(11, 20);
}

void add_newsletter_band(NodeBuilder root, const NewsletterBand& band) {
    const std::string stem(band.name);
    const auto section = add_section(root, stem + " section", "$soft", 56);
    section_heading(section, band.heading, Alignment::Centered);

    const auto form = section.add_box(stem + " form").row(10).set_max_width("520px").set_center();
    form.set_form("newsletter");
    form.add_input("email", "Your email");
    add_primary_button(form, "send", band.button);
}

}  // namespace quenro::gallery
