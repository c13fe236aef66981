/*
 * Assembles the whole marketing site from constants: a theme, a menu, the shell around the pages
 * and a table with one row for each page. build_marketing_site first makes the shell, then goes
 * through the table, calling each row's builder and attaching its address, browser title and
 * description. The page builders know nothing of their addresses; the table is where the two meet.
 */
#include "gallery/marketing/marketing_site.h"

#include <string_view>
#include <vector>

#include "gallery/marketing/pages.h"
#include "gallery/marketing/pieces.h"
#include "gallery/sections/bands.h"
#include "gallery/sections/content.h"
#include "gallery/sections/shell.h"

namespace quenro::gallery {
namespace {

// Page code refers to these colours by names such as "$soft" and "$bg", and so follows a change
// here. Colours written out in home.cpp, like #4f46e5 in the closing band, do not.
constexpr Theme theme{
    .bg = "#ffffff",
    .surface = "#f5f6fb",
    .ink = "#111827",
    .muted = "#5b6475",
    .line = "#e5e7eb",
    .primary = "#4f46e5",
    .on_primary = "#ffffff",
    .soft = "#eef2ff",
    .font = "Inter",
};

// Shown in both the header and the footer.
const std::vector<Link> menu = {
    {.label = "Home", .href = "/"},
    {.label = "Features", .href = "/features"},
    {.label = "Showcase", .href = "/showcase"},
    {.label = "Download", .href = "/download"},
    {.label = "Help", .href = "/help"},
    {.label = "Contact", .href = "/contact"},
    {.label = "Sign in", .href = marketing::editor_href},
};

// Has to stay below menu. Both are set up when the program starts, in the order they are defined
// in this file, and .nav reads menu, which must already hold its links.
const ShellContent shell{
    .brand = "Quenro Designer",
    .mark = "◆",
    .nav = menu,
    .button = "Start free",
    .button_href = marketing::sign_up_href,
    .footer_text = "© 2026 · Made with Quenro Designer",
};

// Keeps a page's address and its texts for search engines and browser tabs next to the function
// that builds it.
struct PageRow {
    std::string_view path;
    // A plain function pointer, so a builder takes no arguments and the table can be constexpr. It
    // is called anew for each site that is built.
    Page (*build)();
    std::string_view head_title;
    std::string_view description;
};

// The paths must match the links that lead to them, which are separate strings: "/help" is also in
// menu and help_link, and "/showcase" in home.cpp. "/shops" has a row but no menu entry, so a page
// can be part of the site without being in the menu.
constexpr PageRow page_rows[] = {
    {
        .path = "/",
        .build = marketing::home_page,
        .head_title = "Quenro Designer - Free website and online shop builder with 3D and video chat",
        .description = "Make a website and online shop without code: immersive 3D rooms and products, messages and "
                       "voice or video calls with your customers, cart, Stripe card payments and order tracking, "
                       "at your own domain. Free to start.",
    },
    {
        .path = "/features",
        .build = marketing::features_page,
        .head_title = "Features - Quenro Designer website builder",
        .description = "Templates, click-to-edit pages, product tables, cart and checkout, card payments, "
                       "order tracking, customer accounts, chat, visits, your own domain and 3D scenes.",
    },
    {
        .path = "/showcase",
        .build = marketing::showcase_page,
        .head_title = "Showcase: sites made with Quenro Designer (3D show home, gallery, shops)",
        .description = "See websites made with Quenro Designer: a show home to walk through in 3D, an art gallery, "
                       "a jewellery shop, a 3D product page and a toy store where you can try shopping.",
    },
    {
        .path = "/download",
        .build = marketing::download_page,
        .head_title = "Download Quenro Designer for Mac, Windows and Linux, or run your own server",
        .description = "Quenro Designer as an app for Mac, Windows and Linux, or as an independent server of your own "
                       "at your own domain, installed with one command.",
    },
    {
        .path = "/shops",
        .build = marketing::shops_page,
        .head_title = "Open an online shop - Quenro Designer",
        .description = "How an Quenro shop works: products as a table, pick-up or delivery, taxes and delivery fees, "
                       "Stripe card payments straight to you, live order tracking and stock.",
    },
    {
        .path = "/help",
        .build = marketing::help_page,
        .head_title = "Help and questions - Quenro Designer",
        .description = "Answers about prices, signing up, Stripe, your own domain, how many sites you can have, "
                       "taking your site elsewhere and keeping your data safe.",
    },
    {
        .path = "/contact",
        .build = marketing::contact_page,
        .head_title = "Contact us - Quenro Designer",
        .description = "Questions about making your website or online shop with Quenro Designer? "
                       "Leave us a message and we answer by email.",
    },
};

}  // namespace

Site build_marketing_site() {
    // The menu goes in twice, inside the shell and as an argument of its own, to serve the header
    // and the footer.
    Site site = linked_shell(theme, shell, menu);
    site.lang = "en";
    for (const PageRow& row : page_rows) {
        append_page(site, row.path, row.build());
        // back() is the page appended just above, so these two lines must stay after append_page
        // and within the same turn of the loop.
        site.pages.back().head_title = row.head_title;
        site.pages.back().description = row.description;
    }
    return site;
}

}  // namespace quenro::gallery
