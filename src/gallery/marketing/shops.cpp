/*
 * Builds the page that explains how a shop works: a heading, a single column of five explained
 * steps and a closing band with a sign-up button. The words are in the constants, and shops_page
 * loops over them, so a step can be added or moved without touching the layout.
 */
#include "gallery/marketing/pages.h"
#include "gallery/marketing/pieces.h"
#include "gallery/sections/bands.h"
#include "gallery/sections/buttons.h"
#include "gallery/sections/content.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/texts.h"

namespace quenro::gallery::marketing {
namespace {

constexpr Heading heading{
    .eyebrow = "SELL ONLINE",
    .title = "How an Quenro shop works",
    .text = "From the first product to the order at the door.",
};

// The titles carry no numbers, unlike the steps on the home page, so the order here can change
// freely. It follows an order from product table to delivery, with stock and questions last.
constexpr Passage steps[] = {
    {.title = "Your products are a table",
     .text = "Each row is a product: its name, price, picture, a few words and any choices, written like "
             "“Large +1.00”. Change it in Manage → Products, and every card and product page follows."},
    {.title = "Customers order their way",
     .text = "As guests, or with an account that fills in their details and keeps their card. "
             "They choose pick-up or delivery, and your taxes and delivery fee are added before they pay."},
    {.title = "You get paid",
     .text = "Connect your Stripe account and customers pay by card, or with Apple Pay. "
             "The money goes straight to you. Without Stripe, orders still come in."},
    {.title = "Everyone knows where the order is",
     .text = "Each new order arrives on your phone, and you move it along: preparing, ready, on its way, delivered. "
             "Your customer follows it live and gets an email at every step."},
    {.title = "Stock, prices, questions",
     .text = "Count your stock and customers see “only 3 left”. Show your price beside other stores'. "
             "And when someone has a question, answer it in the chat or on a call."},
};

}  // namespace

Page shops_page() {
    Page page = inner_page("Online shops", heading);
    const auto root = root_node(page);

    // The column stops at 820px to keep the lines of running text short enough to read easily.
    const auto list = add_section(root, "steps section", no_bg, 64).add_box("steps").column(26).set_max_width("820px");
    for (const Passage& step : steps) {
        const auto box = list.add_box("step").column(8);
        add_band_title(box, "step title", step.title).set_font(24, 800);
        add_muted_text(box, "step text", step.text, 17).set_line_height(1.7F);
    }

    // One link is enough for hero_buttons; the home page passes two. The buttons go straight into
    // the band.
    hero_buttons(add_closing_band(root), {.label = "Open a shop", .href = sign_up_href});
    return page;
}

}  // namespace quenro::gallery::marketing
