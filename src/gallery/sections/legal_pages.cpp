/*
 * Writes a shop's privacy policy and terms of sale and hooks them into a finished site.
 * `add_legal_pages` formats the texts from the site's name and currency, lets `legal_page` lay
 * them out, appends both pages and then extends the footer of the shared layout. The footer is
 * found by the node names that the shell gives its links, so the two have to use the same
 * constants. Clause texts are borrowed until `legal_page` has built its nodes.
 */
#include "gallery/sections/legal_pages.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "gallery/sections/bands.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/shell.h"
#include "gallery/sections/texts.h"
#include "model/builder.h"

namespace quenro::gallery {
namespace {

// Each of these links serves three times: its label names the page and the footer link, and its
// href is both the page's path and the link's target. Changing it here keeps them in step.
constexpr Link privacy_link{.label = "Privacy", .href = "/privacy"};
constexpr Link terms_link{.label = "Terms", .href = "/terms"};

constexpr std::string_view template_note =
    "⚠ Starting point from the template: read this page and change it to fit your shop (it isn't legal advice), then "
    "delete this line.";

Page privacy_page(std::string_view shop) {
    // The formatted strings are named locals because the heading and the clauses hold mere views
    // of them. They have to live until `legal_page` returns; a temporary from `fmt::format` placed
    // in the array would be gone before that.
    const std::string lead = fmt::format("How {} looks after the details you give us.", shop);
    const std::string contact =
        fmt::format("Questions about your details: write to {} at the address on our contact page.", shop);

    // The array type fixes the count at eight. A ninth clause doesn't compile, while a missing one
    // leaves an empty passage that `legal_page` still adds as an empty part, so change
    // `LegalClauses` along with the list.
    const LegalClauses clauses = {{
        {.title = "What we collect",
         .text = "When you order: your name, your email or phone number, your address if you choose delivery, and what "
                 "you ordered. If you make an account: also a password, which we keep only in a form that can't be "
                 "read back. If you chat with us: the name you give and your messages. Calls are not recorded."},
        {.title = "Card payments",
         .text = "Card payments are handled by Stripe. Your card number goes straight to Stripe and never to us. If "
                 "you keep a card on your account, Stripe holds that too."},
        {.title = "What we use it for",
         .text = "Only to prepare and deliver your order, to tell you how it is getting on, and to answer you. We "
                 "don't sell your details or use them for advertising."},
        {.title = "Cookies and visit counts",
         .text = "We use no advertising or tracking cookies. Your browser keeps your cart and your sign-in on your own "
                 "device. We count visits to our pages without knowing who you are."},
        {.title = "Who else sees it",
         .text = "Stripe (payments), the company that hosts this website, and our email provider (order emails), each "
                 "only to provide its service."},
        {.title = "How long we keep it",
         .text = "Orders for as long as tax law asks (in Canada, six years). Your account and chat messages until you "
                 "delete them or ask us to."},
        {.title = "Your choices",
         .text = "You can ask what we hold about you, have it corrected, or delete your account: sign in from the cart "
                 "and choose \"Delete my account\", or write to us. In Canada you can also complain to the Office of "
                 "the Privacy Commissioner."},
        {.title = "Contact", .text = contact},
    }};
    return legal_page(privacy_link.label, {.eyebrow = "PRIVACY", .title = "Privacy policy", .text = lead}, clauses);
}

// `currency` goes into the sentence as it is: "CAD" gives "Prices are in CAD and include the
// choices you picked".
Page terms_page(std::string_view shop, std::string_view currency) {
    const std::string lead = fmt::format("The terms on which {} sells to you.", shop);
    const std::string orders = fmt::format(
        "Your order is placed when you get an order number. Prices are in {} and include the choices you picked; taxes "
        "and delivery are shown before you pay.",
        currency);
    const std::string changes =
        fmt::format("{} may update these terms; the version on this page when you order applies to that order.", shop);

    const LegalClauses clauses = {{
        {.title = "Orders", .text = orders},
        {.title = "Payment",
         .text = "If you pay by card, Stripe takes the payment when you order. Otherwise we tell you how to pay."},
        {.title = "Pick-up and delivery",
         .text = "We tell you when your order is ready or on its way, by email and on the order's tracking page. "
                 "Delivery times are our best estimate."},
        {.title = "If something is sold out",
         .text = "If it turns out that we can't fill your order after all, we tell you and refund whatever we can't "
                 "supply."},
        {.title = "Returns and refunds",
         .text = "Our help page says what can be returned and how. Anything that is faulty, or isn't what you ordered, "
                 "we replace or refund."},
        {.title = "Your account", .text = "Keep your password to yourself. You can delete your account at any time."},
        {.title = "Your rights", .text = "Nothing here takes away your rights under consumer protection law."},
        {.title = "Changes", .text = changes},
    }};
    return legal_page(terms_link.label, {.eyebrow = "TERMS", .title = "Terms of sale", .text = lead}, clauses);
}

// The first in id order, or null.
const Node* node_named(const Page& page, std::string_view name) {
    const auto found =
        std::ranges::find_if(page.nodes, [name](const auto& entry) { return entry.second.name == name; });
    // The pointer leads into `page.nodes`, so it must not outlive the page or the node.
    return found == page.nodes.end() ? nullptr : &found->second;
}

// The new link looks like those already there.
void add_footer_link(Page& layout, const Link& link) {
    const Node* links = node_named(layout, footer_links_name);
    // Without a footer box the pages still exist at their paths, but nothing here links to them.
    if (links == nullptr) return;

    // Looked up before the new link is added: that link has the same name, and a later search
    // could return it as its own sibling. The pointer is read after the insertion, so the node
    // container has to keep its elements in place when it grows.
    const Node* sibling = node_named(layout, footer_link_name);
    const auto added = NodeBuilder(layout, links->id).add_link(footer_link_name, link.label).set_href(link.href);
    // Copies the style alone; text and href stay those of the new link. In a footer without links,
    // the first one keeps the style that `add_link` gave it.
    if (sibling != nullptr) added->style = sibling->style;
}

}  // namespace

Page legal_page(std::string_view name, const Heading& heading, const LegalClauses& clauses) {
    Page page = inner_page(name, heading);
    const auto section = add_section(root_node(page), "text section", no_bg, 56);
    const auto text = section.add_box("text").column(26).set_max_width("760px");
    // A fixed colour instead of a "$" token, so the note looks the same in every theme.
    text.add_text("template note", template_note).set_font(14, 600).set_color("#b45309");

    for (const Passage& clause : clauses) {
        const auto part = text.add_box("part").column(8);
        add_band_title(part, "part title", clause.title).set_font(22, 700);
        add_muted_text(part, "part text", clause.text, 16).set_line_height(1.7F);
    }
    // Comes last, after all nodes are in place, and takes the page over by move.
    return finish_page(std::move(page));
}

// Name and currency are written into the texts at this moment, so both must be set before the
// call, and a later change doesn't reach the pages. The layout needs its footer by then too. A
// second call would append the pages and links again.
void add_legal_pages(Site& site) {
    append_page(site, privacy_link.href, privacy_page(site.name));
    append_page(site, terms_link.href, terms_page(site.name, site_currency(site)));

    add_footer_link(site.layout, privacy_link);
    add_footer_link(site.layout, terms_link);
}

}  // namespace quenro::gallery
