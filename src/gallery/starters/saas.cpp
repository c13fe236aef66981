/*
 * Builds a site in two stages: build_saas_site makes the shell and a home page, and add_saas_pages
 * later extends that same Site. The wording sits mostly in constants at the top, while the add_
 * functions hold the layout and pass a NodeBuilder down from the page root, so the order of their
 * calls is the order of the bands on the page. The second stage looks for labels that the first
 * one put in the shell, so it must be given a site from build_saas_site.
 */
#include "gallery/starters/saas.h"

#include <string_view>
#include <utility>
#include <vector>

#include "gallery/placeholder_picture.h"
#include "gallery/sections/bands.h"
#include "gallery/sections/buttons.h"
#include "gallery/sections/cards.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/shell.h"
#include "gallery/sections/standard_pages.h"
#include "gallery/sections/texts.h"
#include "gallery/sections/tints.h"
#include "model/builder.h"

namespace quenro::gallery {
namespace {

// Strings such as "$soft" and "$ink" in the bands below refer to these colours by field name, so a
// change here reaches them. Hex values written in the bands, such as the #c4b5fd of the badge,
// stay as they are and have to be matched by hand.
constexpr Theme theme{
    .bg = "#0b1020",
    .surface = "#121933",
    .ink = "#f8fafc",
    .muted = "#94a3b8",
    .line = "#1f2a48",
    .primary = "#8b5cf6",
    .on_primary = "#ffffff",
    .soft = "#1e1b4b",
    .font = "Inter",
};

// The nav entries carry a label and no href. The labels double as keys: links looks for
// "Customers", "Docs", "Pricing" and "Start free", so renaming one here means changing its match
// there too.
const ShellContent shell{
    .brand = "Nova",
    .mark = "✦",
    .nav = {{.label = "Product"}, {.label = "Customers"}, {.label = "Pricing"}, {.label = "Docs"}},
    .button = "Start free",
    .footer_text = "© 2026 Nova Labs, Inc.",
    .footer_links = {"Status", "Security", "Privacy"},
};

constexpr std::string_view customers[] = {"Northwind", "Globex", "Umbrella", "Initech", "Hooli"};

// Six entries fill two rows of the three-column grid in add_features; a seventh would start a
// third row with one card in it.
constexpr Feature features[] = {
    {.icon = "🗺", .title = "Roadmaps", .text = "See what's next across every team, always up to date."},
    {.icon = "⚡", .title = "Fast issues", .text = "Keyboard-first and instant. No spinners, ever."},
    {.icon = "🤖", .title = "AI summaries", .text = "Long threads, turned into three clear lines."},
    {.icon = "🔁", .title = "Cycles", .text = "Steady two-week rhythms that keep work moving."},
    {.icon = "📊", .title = "Insights", .text = "Know where time goes, without a spreadsheet."},
    {.icon = "🔐", .title = "Enterprise ready", .text = "SSO, audit logs and data residency built in."},
};

const StoryPage about{
    .name = "About",
    .heading = {.eyebrow = "ABOUT",
                .title = "We build tools teams enjoy",
                .text = "Started by three engineers who were tired of software that gets in the way."},
    .parts =
        {
            {.title = "Our mission", .text = "Make the everyday work of a team faster, calmer and easier to see."},
            {.title = "How we build",
             .text = "In small steps, shipped every week, and used by us before they reach you."},
            {.title = "Where we are",
             .text = "At home in Vancouver, with colleagues in nine time zones, so someone is always awake."},
        },
    .facts = {{"4,000", "teams"}, {"99.98%", "uptime"}, {"38", "people"}},
    .colors = tints::blue,
};

// The 14-day trial without a credit card is promised again in add_call_to_action, so the two texts
// have to change together.
const QuestionsPage faq{
    .name = "FAQ",
    .heading = {.eyebrow = "QUESTIONS",
                .title = "Frequently asked",
                .text = "Can't find it here? Write to us - a person answers."},
    .questions =
        {
            {.question = "Is there a free trial?", .answer = "14 days with everything on, no credit card needed."},
            {.question = "Can I cancel any time?",
             .answer = "Yes, in two clicks. Your plan runs to the end of the month, and you can take all your data "
                       "with you."},
            {.question = "Where is my data kept?",
             .answer = "In Canada or the EU, as you choose: encrypted, and backed up every hour."},
            {.question = "Do you offer discounts?",
             .answer = "Schools and non-profits pay half. Anyone who pays by the year gets two months free."},
            {.question = "Can I import from other tools?",
             .answer = "Yes. Issues, comments and attachments come over in minutes, with their history intact."},
            {.question = "Is there an API?",
             .answer = "On every plan, with webhooks. Whatever you can do in Nova, your scripts can do too."},
        },
};

const FormPage contact{
    .name = "Contact",
    .heading = {.eyebrow = "CONTACT",
                .title = "Talk to sales",
                .text = "Tell us about your team and we'll show you around in 20 minutes."},
    .form = "contact form",
    .fields = {"Your name", "Work email", "Company", "Team size", "What would you like to see?"},
    .button = "Book a demo",
    .details =
        {
            {.title = "SALES", .text = "sales@nova.example"},
            {.title = "SUPPORT", .text = "help@nova.example"},
            {.title = "OFFICE", .text = "Vancouver, Canada"},
        },
};

// Each match is a label from shell, and text and href are what that link gets instead: "Docs"
// becomes "FAQ" and leads to "/faq". "Start free" keeps its wording and gains only a target. The
// hrefs must equal the paths given to append_page in add_saas_pages. "Product" has no row here.
const std::vector<RelabelRow> links = {
    {.match = "Customers", .text = "About", .href = "/about"},
    {.match = "Docs", .text = "FAQ", .href = "/faq"},
    {.match = "Pricing", .text = "Contact", .href = "/contact"},
    {.match = "Start free", .text = "Start free", .href = "/contact"},
};

void add_hero(NodeBuilder root) {
    const auto hero = add_section(root, "hero", no_bg, 96).set_align("center").set_gap(26);
    // The add_ helpers return the new node, and the setters chained after them adjust its look for
    // this page. A change to a helper's own font or colour therefore does not show where the chain
    // sets it again.
    add_pill(hero, "badge", "✨  New — Nova AI writes your release notes").set_font(14, 600).set_color("#c4b5fd");
    add_hero_title(hero, "Ship your best work, faster.")
        .set_font(68, 800)
        .set_text_align("center")
        .set_line_height(1.05F);

    constexpr std::string_view text =
        "Nova brings your roadmap, issues and releases into one calm place, so your team spends its time building — "
        "not chasing updates.";
    add_muted_text(hero, "hero text", text, 20).set_text_align("center").set_max_width("700px").set_line_height(1.6F);
    hero_buttons(hero, {.label = "Start free trial"}, {.label = "Book a demo"});

    add_card_picture(hero, "product picture", "520px", 20)
        .set_shadow("lg")
        .set_border(thin_border)
        .set_src(placeholder_picture("ui", {"#312e81", "#0f172a", "#a78bfa"}));
}

void add_logos(NodeBuilder root) {
    const auto section = add_section(root, "logos", no_bg, 24).set_align("center").set_gap(18);
    add_muted_text(section, "logos title", "TRUSTED BY TEAMS AT", 13).set_font_weight(700);

    const auto row = section.add_box("logo row").row(56).set_justify("center").set_wrap();
    for (const std::string_view customer : customers) {
        row.add_text("customer logo", customer).set_font(22, 800).set_color("#64748b");
    }
}

void add_features(NodeBuilder root) {
    const auto section = add_section(root, "features section", no_bg, 96);
    section_heading(section,
                    {.eyebrow = "WHY NOVA",
                     .title = "Everything in one place",
                     .text = "Plan, build and ship with tools that fit together."},
                    Alignment::Centered);

    const auto grid = section.add_box("feature grid").grid(3, 20);
    for (const Feature& feature : features) {
        add_feature_card(grid, "feature", feature, {.icon = 26, .title = 19});
    }
}

void add_quote(NodeBuilder root) {
    // The variable holds the inner box, not the section: the soft background, padding and rounded
    // corners below belong to the card, and the section around it stays without a background.
    const auto quote = add_section(root, "quote section", no_bg, 40).add_box("quote").column(24).set_align("center");
    quote.set_padding(48, 56).set_bg("$soft").set_radius(24);
    quote.add_text("quote text", "“We replaced four tools with Nova and our releases went from monthly to weekly.”")
        .set_font(28, 600)
        .set_color("$ink")
        .set_text_align("center")
        .set_line_height(1.4F);

    const auto person = quote.add_box("quote person").row(14);
    person.add_image("avatar", "52px", "52px")
        .set_radius(pill_radius)
        .set_src(placeholder_picture("person", {"#c4b5fd", "#818cf8", "#312e81"}));
    const auto text = person.add_box("person text").column(2);
    text.add_text("person name", "Maya Ortiz").set_font(16, 700).set_color("$ink");
    add_muted_text(text, "person role", "VP Engineering, Globex", 14);
}

void add_call_to_action(NodeBuilder root) {
    // The gradient is fixed and does not follow the theme, so the text colours in this band are
    // fixed too. Taking them from the theme would let a new palette make them hard to read on the
    // purple and blue.
    const auto band = add_centered_band(root, "call to action", "linear-gradient(135deg, #7c3aed, #2563eb)", 72, 20);
    add_scene(band, "cta gem", "shape:gem", "220px", "180px").set_scene(ornament("#e9d5ff", 30));
    band.add_heading("cta title", "Your team, at its best.", 2)
        .set_font(44, 800)
        .set_color("#ffffff")
        .set_text_align("center");
    band.add_text("cta text", "Free for 14 days. No credit card needed.").set_font_size(18).set_color("#e0e7ff");
    add_white_button(band, "cta button", "Get started").set_color("#4c1d95");
}

}  // namespace

Site build_saas_site() {
    Page home = band_page("Home");
    // A handle into home, which is why passing it by value to the add_ functions still fills the
    // page. It must not be used after home is moved into the site below.
    const auto root = root_node(home);
    add_hero(root);
    add_logos(root);
    add_features(root);
    add_quote(root);
    add_call_to_action(root);

    Site site = site_shell(shell.brand, theme, shell);
    append_page(site, "/", std::move(home));
    return site;
}

void add_saas_pages(Site& site) {
    append_page(site, "/about", story_sections(about));
    append_page(site, "/faq", questions_section(faq));
    append_page(site, "/contact", form_section(contact));
    // Works on the labels that site_shell was given. Calling the whole function twice on one site
    // would append the three pages a second time.
    relabel_links(site, links);
}

}  // namespace quenro::gallery
