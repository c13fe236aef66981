/*
 * Centres one card of fixed width on a tinted page and fills it from top to bottom: logo if
 * wanted, heading, two fields, options, the button and a sign-up line. None of its links or
 * buttons is given a target, which is why `login_page` takes no `LayoutLinks`, unlike the landing
 * and pricing pages.
 */
#include <string_view>
#include <utility>

#include "gallery/sections/texts.h"
#include "gallery/templates/pages.h"
#include "gallery/templates/theme.h"
#include "model/builder.h"

namespace quenro::gallery {
namespace {

// Boxes the label with its input, so that the two stay closer together (6) than the parts of the
// card do (18).
void add_labelled_input(NodeBuilder card, std::string_view label, std::string_view placeholder) {
    const auto field = card.add_box("field").column(6);
    field.add_text("label", label).set_color("$ink").set_font(14, 600);
    field.add_input("input", placeholder);
}

}  // namespace

Page login_page(CardLogo logo) {
    Page page = template_page("Sign in");
    const auto root = root_node(page).set_align("center").set_justify("center").set_padding(64, 24).set_bg("$surface");
    const auto card = add_white_card(root, "sign-in card");
    card.column(18).set_padding(40, 36).set_radius(16).set_shadow("md").set_width("400px");

    // Skipped inside the website; the card then simply begins with the heading, since no other
    // node depends on this row.
    if (logo == CardLogo::Shown) {
        const auto row = card.add_box("logo").row(10);
        row.add_icon("logo mark", "◆").set_color("$primary").set_font_size(24);
        row.add_text("brand", "Acme").set_color("$ink").set_font(20, 700);
    }

    const auto heading = card.add_box("heading").column(4);
    add_page_title(heading, "title", "Welcome back").set_font(26, 800);
    add_muted_text(heading, "subtitle", "Sign in to your account", 15);

    add_labelled_input(card, "Email", "you@example.com");
    add_labelled_input(card, "Password", "••••••••");

    const auto options = card.add_box("options").row(8).set_justify("between");
    add_muted_text(options, "remember", "Remember me", 14);
    options.add_link("forgot link", "Forgot password?").set_color("$primary").set_font(14, 600);

    card.add_button("sign-in button", "Sign in", ButtonLook::Primary).set_width("fill");

    const auto sign_up = card.add_box("sign-up").row(6).set_justify("center");
    add_muted_text(sign_up, "sign-up text", "No account?", 14);
    sign_up.add_link("sign-up link", "Create one").set_color("$primary").set_font(14, 600);
    return finish_page(std::move(page));
}

}  // namespace quenro::gallery
