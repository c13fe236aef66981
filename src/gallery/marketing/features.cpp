/*
 * Turns two fixed lists of features into cards and places them on two pages. The home page calls
 * add_main_features and gets the first list alone. features_page calls it too, keeps the grid it
 * returns and appends the second list to that same grid. Both lists go through add_feature_cards,
 * so a card has the same look on either page, and cards come out in the order of their array.
 */
#include "gallery/marketing/features.h"

#include <span>

#include "gallery/marketing/pages.h"
#include "gallery/marketing/pieces.h"
#include "gallery/sections/bands.h"
#include "gallery/sections/buttons.h"
#include "gallery/sections/cards.h"
#include "gallery/sections/content.h"
#include "gallery/sections/looks.h"

namespace quenro::gallery::marketing {
namespace {

constexpr Heading heading{
    .eyebrow = "FEATURES",
    .title = "Everything in Quenro Designer",
    .text = "What you can make, sell and run, all in one place.",
};

// Shown on the home page as well as the Features page. Six cards fill two rows of three; a seventh
// would start a row of its own on the home page. The figures are plain text: “50 templates” and
// “30 seconds” are written again in home.cpp, so change them together.
constexpr Feature home_features[] = {
    {.icon = "✨",
     .title = "AI from a description",
     .text = "Describe your business (or upload a screenshot of a page you like): AI picks the layout and writes "
             "every page, products and services included, in about 30 seconds."},
    {.icon = "🧩",
     .title = "50 templates",
     .text = "Shops, cafés, news and video, hotels, salons, courses, weddings, 3D showrooms: "
             "pick one, then click anything to change it."},
    {.icon = "🛒",
     .title = "A real online shop",
     .text = "Products come from a table you fill in, with choices that add to the price, stock counts, "
             "taxes and delivery fees."},
    {.icon = "📦",
     .title = "Orders people can follow",
     .text = "Pick-up or delivery. You move each order along; your customer follows it live "
             "and gets an email at every step."},
    {.icon = "💬",
     .title = "Messages, voice and video calls",
     .text = "Customers write to you, or call by voice or video, from any page of your site, right in the browser."},
    {.icon = "🏛",
     .title = "Immersive 3D",
     .text = "Rooms, houses and galleries to walk through and products to turn around, on a computer or a phone."},
};

// These follow the six above on the Features page: 6 + 9 = 15 cards, or five full rows of three.
// The hourly copy in the last card is also promised in an answer of the help page.
constexpr Feature more_features[] = {
    {.icon = "💳",
     .title = "Card payments with Stripe",
     .text = "Connect your own Stripe account in a few clicks: the money goes straight to you. "
             "Without it, orders still come in."},
    {.icon = "👤",
     .title = "Guests or accounts",
     .text = "Customers order as guests, or keep an account that remembers their card and their past orders."},
    {.icon = "🏷",
     .title = "Compare prices",
     .text = "Show a “compared at” price with the saving worked out, and other stores' prices beside yours."},
    {.icon = "📱",
     .title = "Phones and tablets",
     .text = "Every page adapts to the screen it's on. Change the phone view and the computer's stays as it is."},
    {.icon = "🈶",
     .title = "Chinese, English, Persian",
     .text = "Write in one language and translate with Claude. Visitors switch with one tap."},
    {.icon = "🌐",
     .title = "Your own address",
     .text = "Go online at once, or at a domain of your own, with a QR code to print for your door or your menu."},
    {.icon = "📊",
     .title = "Visits and sales",
     .text = "Pages seen, searches, carts, orders and sales, day by day, without tracking anyone."},
    {.icon = "🕘",
     .title = "Every version kept",
     .text = "Each save is kept, so you can try things freely and go back to how the site was before."},
    {.icon = "🔒",
     .title = "Kept safe",
     .text = "Everything is copied to a second place every hour, and your customers' card numbers never reach us."},
};

// The grid is passed by value and nothing is returned, so a NodeBuilder works as a handle: what is
// added through the copy still lands in the caller's page. An empty span adds nothing.
void add_feature_cards(NodeBuilder grid, std::span<const Feature> features) {
    for (const Feature& feature : features) {
        const auto card = add_panel(grid, "feature card", 10, 24);
        card.add_text("feature icon", feature.icon).set_font_size(28);
        add_title(card, "feature title", feature.title, 19);
        add_words(card, "feature text", feature.text);
    }
}

}  // namespace

NodeBuilder add_main_features(NodeBuilder parent) {
    const auto grid = parent.add_box("feature grid").grid(3, 22);
    add_feature_cards(grid, home_features);
    return grid;
}

Page features_page() {
    Page page = inner_page("Features", heading);
    const auto root = root_node(page);

    // The returned grid is what lets the second list continue the first without a break. Adding a
    // second grid instead would repeat the layout numbers and separate the two groups.
    const auto grid = add_main_features(add_section(root, "features section", no_bg, 64));
    add_feature_cards(grid, more_features);

    add_secondary_button(add_closing_band(root).add_box("buttons").row(12), help_link);
    return page;
}

}  // namespace quenro::gallery::marketing
