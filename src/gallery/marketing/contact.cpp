/*
 * Builds the contact page: an inner page with its heading, and below it a panel that holds one
 * form.
 */
#include "gallery/marketing/pages.h"
#include "gallery/sections/bands.h"
#include "gallery/sections/cards.h"
#include "gallery/sections/content.h"
#include "gallery/sections/looks.h"

namespace quenro::gallery::marketing {
namespace {

constexpr Heading heading{
    .eyebrow = "CONTACT",
    .title = "Leave us a message",
    .text = "A question, an idea, something that doesn't work: write to us and we answer by email.",
};

}  // namespace

Page contact_page() {
    Page page = inner_page("Contact", heading);

    const auto form = add_panel(add_section(root_node(page), "contact section", no_bg, 64), "contact form", 14, 32);
    // `add_final_touches` gives a node named "contact form" this same form name, so change both
    // together.
    form.set_radius(20).set_max_width("640px").set_center().set_form("contact");
    form.add_input("name", "Your name");
    // Keep "email" in the name: the form handler takes a reply address only from a field whose
    // name contains it.
    form.add_input("email", "Your email (so we can answer)");
    form.add_input("message", "Your message").set_height("160px");
    form.add_button("send", "Send message", ButtonLook::Primary).set_padding(14, 20).set_width("fill");
    return page;
}

}  // namespace quenro::gallery::marketing
