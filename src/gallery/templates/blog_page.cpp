/*
 * Builds a single blog article as a standalone page, with all its wording fixed here. One narrow
 * column holds everything, filled from top to bottom: category, title, byline, cover, paragraphs
 * and a quote. The helpers write into that column through the builder they are given, so the order
 * of the calls is the order of reading.
 */
#include <string_view>
#include <utility>

#include "gallery/placeholder_picture.h"
#include "gallery/sections/bands.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/texts.h"
#include "gallery/templates/pages.h"
#include "model/builder.h"

namespace quenro::gallery {
namespace {

void add_byline(NodeBuilder article) {
    const auto author = article.add_box("author").row(12);
    author.add_image("avatar", "44px", "44px")
        .set_radius(pill_radius)
        .set_src(placeholder_picture("person", {.from = "#fde68a", .to = "#fca5a5", .shape = "#b45309"}));

    // No gap between name and date, so they read as one block beside the avatar; the 12 of the
    // outer row separates the two.
    const auto words = author.add_box("author text").column(0);
    words.add_text("author name", "Nora Lindqvist").set_color("$ink").set_font(15, 700);
    add_muted_text(words, "date", "November 24, 2026 · 6 min read", 14);
}

// The grey is a literal, so paragraphs keep it under any theme, unlike the author's name, which
// uses "$ink".
void add_paragraph(NodeBuilder article, std::string_view text) {
    article.add_text("paragraph", text).set_color("#374151").set_font_size(19).set_line_height(1.75F);
}

}  // namespace

Page blog_page() {
    Page page = band_page("Blog");
    const auto root = root_node(page);
    // The width cap keeps lines short on wide screens, and centring places the column. The side
    // padding of 24 matters on narrow screens, where the cap has no effect.
    const auto article = root.add_box("article").column(24).set_padding(64, 24).set_max_width("720px").set_center();

    add_accent_text(article, "category", "DESIGN", 13, 700);
    add_page_title(article, "article title", "Why simple websites win").set_font(46, 800);
    add_byline(article);
    article.add_image("cover image", "fill", "380px")
        .set_radius(14)
        .set_src(placeholder_picture("photo", {.from = "#a5b4fc", .to = "#fbcfe8", .shape = "#4338ca"}));

    add_paragraph(article,
                  "Most visitors decide in a few seconds whether a page is worth their time. "
                  "Clear words, a calm layout and one obvious next step do more than any animation.");
    add_paragraph(article,
                  "Start from what people came for. "
                  "Put it at the top, say it plainly, and cut everything that doesn't help them get it.");

    // A box of its own gives the quote its tinted background and padding, which the bare text
    // would lack.
    const auto quote = article.add_box("quote").column(0).set_padding(20, 24).set_bg("$primary-soft").set_radius(8);
    add_accent_text(quote, "quote text", "“Simplicity is the ultimate sophistication.”", 22, 600);

    add_paragraph(article,
                  "The best page is the one your visitors don't have to think about. "
                  "Make it fast, make it readable, and let the content speak.");
    // The page is moved into finish_page, so root, article and quote must not be used from here
    // on.
    return finish_page(std::move(page));
}

}  // namespace quenro::gallery
