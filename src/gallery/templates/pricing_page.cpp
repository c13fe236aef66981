/*
 * Shows the plans as a row of equal cards under a centred heading. `pricing_page` walks the
 * `plans` table and `add_plan` draws one card from each entry, with the `featured` flag choosing
 * the border, shadow and button. Every plan button leads to the same sign-in path, or nowhere when
 * the page stands alone.
 */
#include <initializer_list>
#include <string_view>
#include <utility>

#include "gallery/sections/texts.h"
#include "gallery/templates/pages.h"
#include "gallery/templates/theme.h"
#include "model/builder.h"

namespace quenro::gallery {
namespace {

struct Plan {
    std::string_view name;
    std::string_view price;
    std::string_view audience;
    // Refers to an array that it doesn't own. For `plans` that array lives as long as the table,
    // because each list is written inside the table's own braces; assigning a braced list to an
    // existing Plan would leave this pointing at a dead array.
    std::initializer_list<std::string_view> features;
    bool featured = false;
};

const Plan plans[] = {
    {
        .name = "Starter",
        .price = "$0",
        .audience = "For trying things out",
        .features = {"1 project", "Basic templates", "Community help"},
    },
    {
        .name = "Pro",
        .price = "$19",
        .audience = "For growing teams",
        .features = {"Unlimited projects", "All templates", "Custom domains"},
        .featured = true,
    },
    {
        .name = "Business",
        .price = "$49",
        .audience = "For larger companies",
        .features = {"Everything in Pro", "Single sign-on", "Audit log", "Dedicated manager"},
    },
};

void add_plan(NodeBuilder grid, const Plan& plan, LayoutLinks links) {
    const auto card = add_white_card(grid, "plan card");
    card.column(16).set_padding(32, 28).set_radius(16).set_component("PlanCard");
    // Replaces the thin border that `add_white_card` has set, so it has to come after that call.
    if (plan.featured) card.set_border("2px solid $primary").set_shadow("lg");

    add_accent_text(card, "plan name", plan.name, 16, 700);
    const auto price = card.add_box("price").row(6).set_align("end");
    price.add_text("price amount", plan.price).set_color("$ink").set_font(44, 800);
    add_muted_text(price, "price period", "/ month", 15);
    add_muted_text(card, "plan text", plan.audience, 15);
    card.add_child(Kind::Divider, "divider");

    // Takes the spare height of the card. The grid stretches all cards to the tallest, Business
    // with its four features, and this keeps the buttons of the shorter ones level with it at the
    // bottom.
    const auto features = card.add_box("plan features").column(10).set_height("fill");
    for (const std::string_view feature : plan.features) {
        const auto line = features.add_box("plan feature").row(10);
        line.add_icon("check", "✓").set_color("$primary").set_font(15, 700);
        line.add_text("feature", feature).set_color("$ink").set_font_size(15);
    }

    // The featured label names Pro outright, so giving the flag to another plan calls for a new
    // text here.
    const auto button = plan.featured ? card.add_button("plan button", "Start Pro", ButtonLook::Primary)
                                      : card.add_button("plan button", "Choose plan", ButtonLook::Secondary);
    button.set_width("fill").set_href(target_if_linked(links, "/sign-in"));
}

}  // namespace

Page pricing_page(LayoutLinks links) {
    Page page = template_page("Pricing");
    const auto root = root_node(page).column(48).set_align("center").set_padding(80, 48).set_bg("$surface");

    const auto heading = root.add_box("pricing heading").column(12).set_align("center");
    add_page_title(heading, "pricing title", "Simple, honest pricing").set_font(44, 800);
    add_muted_text(heading, "pricing text", "Start free. Upgrade when you grow.", 18);

    const auto grid = root.add_box("plans").grid(3, 24).set_align("stretch").set_max_width("1080px");
    for (const Plan& plan : plans) add_plan(grid, plan, links);
    return finish_page(std::move(page));
}

}  // namespace quenro::gallery
