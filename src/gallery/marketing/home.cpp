/*
 * Builds the home page from top to bottom: constant texts and colours come first, then one
 * function for each kind of section, and home_page calls them in the order a visitor scrolls past.
 * Each function receives the page's root, adds its section there and returns nothing, so the order
 * of the calls is the order on the page. Sections with a centred heading start from
 * add_titled_section. To change wording, edit the constants; to change layout, edit the functions.
 */
#include <array>
#include <string_view>

#include <fmt/format.h>

#include "gallery/marketing/features.h"
#include "gallery/marketing/pages.h"
#include "gallery/marketing/pieces.h"
#include "gallery/marketing/showcase.h"
#include "gallery/placeholder_picture.h"
#include "gallery/sections/bands.h"
#include "gallery/sections/buttons.h"
#include "gallery/sections/cards.h"
#include "gallery/sections/content.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/panel_hero.h"
#include "gallery/sections/texts.h"

namespace quenro::gallery::marketing {
namespace {

// “About 30 seconds” is repeated in the demo heading, in the second step below and in the first
// card of features.cpp. A new figure has to go into all of them.
constexpr Heading hero_heading{
    .eyebrow = "AI WEBSITE BUILDER · ONLINE SHOP · 3D",
    .title = "Build your website with AI.",
    .text =
        "Describe your business in a few lines: AI picks the layout and writes every page in about 30 seconds. "
        "Change anything by clicking, and publish at your own address - with a cart, card payments, bookings, "
        "3D spaces and chat built in.",
};

constexpr Heading demo_heading{
    .eyebrow = "IN 30 SECONDS",
    .title = "From nothing to an online shop",
    .text = "A name, a template, a click on any words to change them, a phone's view, an order, a 3D gallery.",
};

constexpr Heading live_heading{
    .eyebrow = "SEE IT WORKING",
    .title = "Open a site made with Quenro",
    .text = "Shop in the toy store (nobody is charged), walk through a 3D gallery, turn a product around.",
};

constexpr Heading features_heading{
    .eyebrow = "WHAT YOU GET",
    .title = "Everything a small business needs online",
    .text = "Not just pages: a shop that takes orders, gets paid, and keeps your customers in the loop.",
};

// One band that sells a single idea, with words beside a large emoji. add_highlight lays out every
// entry alike, so a new band needs a new entry and no new code.
struct Highlight {
    // Either a theme colour such as "$soft" or no_bg; it is passed to add_section unchanged.
    std::string_view bg;
    std::string_view emoji;
    Heading heading;
    // The size is fixed at four. A fifth point would not compile, but with three the last view
    // would be empty and add_highlight would still write its tick, with no words after it.
    std::array<std::string_view, 4> points;
    Link button;
};

// The backgrounds alternate, tinted, plain, tinted, and the sections on either side (features
// above, steps below) use other ones, so neighbouring bands stay distinct. Keep the alternation
// when adding or moving an entry.
constexpr Highlight highlights[] = {
    {
        .bg = "$soft",
        .emoji = "🏛",
        .heading =
            {
                .eyebrow = "IMMERSIVE 3D",
                .title = "Let people walk in before they come in",
                .text = "Put a room, a house, a gallery or a product on your site in 3D. Visitors walk through it or "
                        "turn it around with a finger or a mouse, right in the page: nothing to install.",
            },
        .points =
            {
                "Houses and show homes to walk through, room by room",
                "Galleries and shops with the works and pieces on display",
                "Products to turn around and see from every side",
                "Works on computers, tablets and phones",
            },
        .button = {.label = "See the 3D showcase", .href = "/showcase"},
    },
    {
        .bg = no_bg,
        .emoji = "💬",
        .heading =
            {
                .eyebrow = "TALK TO YOUR CUSTOMERS",
                .title = "Messages, voice and video calls, built in",
                .text = "A chat button on every page of your site. Customers write to you, or call you by voice or "
                        "video when you're online, straight from the browser: no app to install, no phone number to "
                        "give out.",
            },
        .points =
            {
                "Text messages, kept with each customer's name",
                "Voice and video calls from the website itself",
                "Your staff answer with their own names and passwords",
                "New messages and orders on your phone",
            },
        .button = {.label = "Start free", .href = sign_up_href},
    },
    {
        .bg = "$soft",
        .emoji = "💻",
        .heading =
            {
                .eyebrow = "AS AN APP, OR YOUR OWN SERVER",
                .title = "On your computer, or on a server of your own",
                .text = "Download Quenro for Mac, Windows or Linux: the editor and your shop's admin in a window of "
                        "their own, with everything live in Quenro's cloud. Or run an independent Quenro on your own "
                        "server, at your own domain, as its admin.",
            },
        .points =
            {
                "Apps for Mac, Windows and Linux",
                "Sign in with your Quenro account: nothing to copy or sync",
                "Your own server with one command, HTTPS included",
                "Bring your sites from Quenro's cloud, or start anew",
            },
        .button = {.label = "Download the app", .href = "/download"},
    },
};

// No .text is given, so that member takes its default value, unlike in the other headings here.
constexpr Heading steps_heading{.eyebrow = "HOW IT WORKS", .title = "Describe. Generate. Publish."};

// The numbers are part of the titles. Moving an entry does not renumber it, so edit “1 ·”, “2 ·”
// and “3 ·” by hand.
constexpr Passage steps[] = {
    {.title = "1 · Describe",
     .text = "Tell us about your business in a few lines - or pick one of 50 templates, "
             "or upload a screenshot of a page you like."},
    {.title = "2 · Generate",
     .text = "AI picks the layout and writes every page, your services or products included, in about 30 seconds. "
             "Click anything to change it."},
    {.title = "3 · Publish",
     .text = "One click and it's online at its own address. "
             "Connect Stripe to take cards, and watch the orders and bookings come in."},
};

constexpr Heading shops_heading{
    .eyebrow = "READY TO SELL",
    .title = "Shop templates to start from",
    .text =
        "Each comes with products, product pages, choices and a cart: "
        "change the words and pictures, add your prices.",
};

// The cards made from these have a picture, a title and a line of text but no link; they show what
// exists and lead nowhere themselves.
struct ShopTemplate {
    std::string_view title;
    std::string_view text;
    // Colours rather than an image file: placeholder_picture makes the card's picture from them.
    PictureColors picture;
};

constexpr ShopTemplate shop_templates[] = {
    {.title = "Coffee shop",
     .text = "Order ahead, sizes and milks, pick-up or delivery",
     .picture = {.from = "#f5e6d3", .to = "#d9b38c", .shape = "#6f4e37"}},
    {.title = "Eyeglasses",
     .text = "Frames, lenses and coatings priced in",
     .picture = {.from = "#e0f2f7", .to = "#a5d8e6", .shape = "#0e7490"}},
    {.title = "Toy store",
     .text = "By age, gift wrap, stock and compare prices",
     .picture = {.from = "#ffe4e6", .to = "#fecdd3", .shape = "#e11d48"}},
    {.title = "Clothing",
     .text = "Colours and sizes, a product page each",
     .picture = {.from = "#ccfbf1", .to = "#99f6e4", .shape = "#0f766e"}},
    {.title = "Jewellery (3D)",
     .text = "A boutique to walk through",
     .picture = {.from = "#1c1a14", .to = "#3d3524", .shape = "#e9cd8a"}},
};

// Returns the section and not the heading, so that what the caller adds next comes below the
// heading.
NodeBuilder add_titled_section(NodeBuilder root, std::string_view name, std::string_view bg, float pad_y,
                               const Heading& heading) {
    const auto section = add_section(root, name, bg, pad_y);
    section_heading(section, heading, Alignment::Centered);
    return section;
}

// A form named "@" + an address sends its fields there in the query, so the editor opens with the description.
void add_describe_box(NodeBuilder copy) {
    const auto box = copy.add_box("describe box").row(8).set_padding(8).set_radius(16);
    // The form's name comes out as "@~/app". It is built from editor_href so that the box and the
    // button under it lead to the same place, and the "~/" is left for publishing to resolve.
    box.set_bg("$bg").set_border(thin_border).set_form(fmt::format("@{}", editor_href));
    box.add_input("describe", "Describe your website… e.g. a site for my bakery in Vancouver").set_font_size(16);
    add_primary_button(box, "generate", "✨ Generate →");
}

void add_hero(NodeBuilder root) {
    // The fields from .gap down tune the spacing and text of this hero. The background is a
    // literal gradient, so a change of theme colours does not reach it.
    const PanelHero hero{
        .heading = hero_heading,
        .picture = placeholder_picture("ui", {.from = "#eef2ff", .to = "#c7d2fe", .shape = "#4f46e5"}),
        .picture_height = "460px",
        .bg = "linear-gradient(135deg, #eef2ff, #f5f3ff 55%, #ecfeff)",
        .gap = 20,
        .text_size = 19,
        .text_line_height = 1.6F,
    };
    // add_panel_hero places the heading and picture and gives back the part that holds the words.
    // The describe box goes into it first and the buttons second, so a visitor meets the box
    // before the links.
    const auto copy = add_panel_hero(root, hero);
    add_describe_box(copy);
    hero_buttons(copy, {.label = "✨ Build my website with AI", .href = editor_href},
                 {.label = "Browse templates", .href = "/showcase"});
}

void add_demo(NodeBuilder root) {
    // An image's name is also its alternative text.
    constexpr std::string_view caption =
        "Quenro at work: a coffee shop made, changed, seen on a phone, ordered from, and a 3D gallery";

    // The caption is passed as the picture's name below, so rewording it changes what a screen
    // reader says. Keep it a description of the picture and not a label such as "demo picture".
    const auto section = add_titled_section(root, "demo section", no_bg, 56, demo_heading);
    // The height is "auto" where the shop cards use "150px", so the picture keeps its own
    // proportions up to 960px wide. Its file is on the server that hosts Quenro, hence the "~/"
    // address.
    add_card_picture(section, caption, "auto", 16)
        .set_src("~/download/demo.webp")
        .set_max_width("960px")
        .set_center()
        .set_shadow("0 20px 50px rgba(15,23,42,.18)");
}

void add_live_sites(NodeBuilder root) {
    const auto section = add_titled_section(root, "live section", no_bg, 64, live_heading);
    add_showcase_preview(section);
    section.add_button("live all", "See all the showcase", ButtonLook::Secondary).set_center().set_href("/showcase");
}

// Makes its own heading inside the left column instead of calling add_titled_section, which would
// centre it above both columns.
void add_highlight(NodeBuilder root, const Highlight& highlight) {
    const auto section = add_section(root, "highlight section", highlight.bg, 80);
    // The row grows to 1080px at most. The picture asks for 380px of that and the words are set to
    // "fill", so they get what is left: up to 700px, less the gap between the two.
    const auto row = section.add_box("highlight").row(56).set_max_width("1080px").set_center();

    const auto words = row.add_box("highlight words").column(16).set_width("fill");
    add_accent_text(words, "highlight eyebrow", highlight.heading.eyebrow, 14, 800);
    add_band_title(words, "highlight title", highlight.heading.title).set_font(36, 900).set_line_height(1.15F);
    add_muted_text(words, "highlight text", highlight.heading.text, 17).set_line_height(1.7F);
    for (const std::string_view point : highlight.points) {
        // The tick is part of the text: “New messages and orders on your phone” becomes “✓  New
        // messages and orders on your phone”. Leave it out of the entries themselves, or it would
        // appear twice.
        words.add_text("highlight point", fmt::format("✓  {}", point)).set_color("$ink").set_font(16, 500);
    }
    add_link_button(words, "highlight button", highlight.button).set_padding(13, 24);

    // The picture is a text node holding one emoji at a size of 150, on a rounded gradient panel,
    // so there is no image to load or to give a source.
    row.add_text("highlight picture", highlight.emoji)
        .set_font_size(150)
        .set_text_align("center")
        .set_padding(48)
        .set_radius(28)
        .set_bg("linear-gradient(135deg, #eef2ff, #ecfeff)")
        .set_width("380px");
}

void add_steps(NodeBuilder root) {
    const auto grid =
        add_titled_section(root, "how section", "$surface", 80, steps_heading).add_box("steps").grid(3, 22);
    for (const Passage& step : steps) {
        // The section behind is "$surface", so the cards are given "$bg" to stand out from it:
        // white on #f5f6fb with this site's theme.
        const auto card = add_panel(grid, "step", 10, 26).set_bg("$bg");
        add_title(card, "step title", step.title, 20);
        add_words(card, "step text", step.text);
    }
}

void add_shop_templates(NodeBuilder root) {
    const auto section = add_titled_section(root, "shops section", no_bg, 80, shops_heading);
    // Five columns for the five entries of shop_templates, which makes a single row. A sixth entry
    // would begin a second row, so change the two together.
    const auto grid = section.add_box("shop grid").grid(5, 16);
    for (const ShopTemplate& shop : shop_templates) {
        const auto card = grid.add_box("shop card").column(8);
        add_card_picture(card, "shop picture", "150px", 14).set_src(placeholder_picture("photo", shop.picture));
        add_title(card, "shop title", shop.title, 16);
        add_muted_text(card, "shop text", shop.text, 14);
    }
}

void add_call_to_action(NodeBuilder root) {
    // The colours in this band are literals, white and pale text on a fixed gradient. They were
    // chosen as a set: changing the gradient to something light would make the text hard to read.
    const auto band = add_centered_band(root, "call to action", "linear-gradient(135deg, #4f46e5, #7c3aed)", 80, 18);
    band.add_heading("cta title", "Start your site today", 2)
        .set_font(38, 900)
        .set_color("#ffffff")
        .set_text_align("center");
    band.add_text("cta text",
                  "Free to make and publish. Card payments go through your own Stripe account, at Stripe's usual fees.")
        .set_color("#e0e7ff")
        .set_font_size(17)
        .set_text_align("center");
    // The Secondary look is adjusted with larger padding and heavier type, and its label takes
    // #4f46e5, the colour the gradient starts from.
    band.add_button("cta button", "Create my account", ButtonLook::Secondary)
        .set_padding(15, 28)
        .set_font(16, 800)
        .set_color("#4f46e5")
        .set_href(sign_up_href);
}

}  // namespace

// band_page receives just a name, whereas inner_page also takes a heading, so the title of this
// page comes from add_hero.
Page home_page() {
    Page page = band_page("Home");
    const auto root = root_node(page);
    add_hero(root);
    add_demo(root);
    add_live_sites(root);
    // The same six cards as on the Features page. The grid that comes back is ignored here,
    // because nothing more is added to it.
    add_main_features(add_titled_section(root, "features section", no_bg, 80, features_heading));
    for (const Highlight& highlight : highlights) add_highlight(root, highlight);
    add_steps(root);
    add_shop_templates(root);
    add_call_to_action(root);
    return page;
}

}  // namespace quenro::gallery::marketing
