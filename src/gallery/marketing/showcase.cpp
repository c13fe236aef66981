/*
 * Builds the showcase page and a small preview of it from one compile-time table of demo sites.
 * Both public functions make a grid and hand it, with one table entry at a time, to a card
 * function; the preview takes the first entries, the page takes them all. The two card functions
 * share add_emoji_picture for the coloured picture, then add a text box and a link box with sizes
 * of their own. Cards are added in table order, so moving an entry can change the preview as well
 * as the page.
 */
#include "gallery/marketing/showcase.h"

#include <cstddef>
#include <span>
#include <string_view>

#include "gallery/marketing/pages.h"
#include "gallery/marketing/pieces.h"
#include "gallery/sections/bands.h"
#include "gallery/sections/buttons.h"
#include "gallery/sections/content.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/texts.h"

namespace quenro::gallery::marketing {
namespace {

// Used by showcase_page alone; the preview adds no heading. The text names the toy store, the 3D
// rooms and several kinds of site, so check it when an entry leaves showcase_sites.
constexpr Heading heading{
    .eyebrow = "SHOWCASE",
    .title = "Made with Quenro Designer",
    .text =
        "Real sites, each made from a template in minutes: shops, 3D spaces, news and video, hotels, courses, "
        "salons, weddings and more. Shop in the toy store, walk through the 3D rooms, and imagine yours.",
};

// The views don't own their characters. That works here because the table sets them from string
// literals, which live as long as the program; text built at run time would have to outlive the
// entry.
struct ShowcaseSite {
    std::string_view emoji;  // on `bg`, it is the card's picture
    // A CSS gradient, passed unchanged to set_bg, so the compiler can't catch a typing mistake in
    // it.
    std::string_view bg;
    std::string_view title;
    std::string_view text;
    // Goes to the card's link button exactly as written, with its leading "~/"; nothing in the
    // card functions resolves it.
    std::string_view href;
};

// Being constexpr, the table needs no start-up code and can be read at any time. A new site put at
// the top pushes the third one, the show home, out of the preview. Designated initialisers must
// keep the order of the fields, and a field left out becomes an empty view without an error.
constexpr ShowcaseSite showcase_sites[] = {
    {
        .emoji = "🧸",
        .bg = "linear-gradient(135deg, #ffe4e6, #fecdd3)",
        .title = "Toy store - try shopping",
        .text = "A shop you can really try: put toys in the cart, choose gift wrap, order for pick-up and follow "
                "your order. It's a demo: nobody is charged.",
        .href = "~/sites/demo/toys/",
    },
    {
        .emoji = "🖼️",
        .bg = "linear-gradient(135deg, #c7d2fe, #f5d0fe)",
        .title = "Lumen Gallery",
        .text = "An art gallery to visit from anywhere: rooms to walk through, the works on the walls, visits to "
                "book.",
        .href = "~/sites/demo/gallery/",
    },
    {
        .emoji = "🛋️",
        .bg = "linear-gradient(135deg, #bbf7d0, #a5f3fc)",
        .title = "Maple House - Show home",
        .text = "A furnished show home in 3D: every room laid out, for buyers to look around before they visit.",
        .href = "~/sites/demo/showroom/",
    },
    {
        .emoji = "💍",
        .bg = "linear-gradient(135deg, #fef3c7, #e9cd8a)",
        .title = "Aurelle Fine Jewellery",
        .text = "A boutique to walk through, with every piece in 3D: pick up a ring, turn it in the light and see "
                "its price.",
        .href = "~/sites/demo/jewelry/",
    },
    {
        .emoji = "🔊",
        .bg = "linear-gradient(135deg, #e2e8f0, #c7d2fe)",
        .title = "Aura - A speaker in 3D",
        .text = "One product, seen from every side: it turns as you scroll, and pre-orders are open.",
        .href = "~/sites/demo/speaker/",
    },
    {
        .emoji = "📰",
        .bg = "linear-gradient(135deg, #f1f5f9, #fecaca)",
        .title = "The Daily Harbor",
        .text = "A local news site: the lead story, the latest on pages of their own, video and a morning "
                "newsletter.",
        .href = "~/sites/demo/news/",
    },
    {
        .emoji = "📺",
        .bg = "linear-gradient(135deg, #bae6fd, #c7d2fe)",
        .title = "Harbor TV",
        .text = "A TV station with the live picture on its front page, today's schedule and all its shows.",
        .href = "~/sites/demo/tv/",
    },
    {
        .emoji = "🎬",
        .bg = "linear-gradient(135deg, #fed7aa, #fecdd3)",
        .title = "Open Frame",
        .text = "A video channel: each film plays on its own page, with the next one waiting underneath.",
        .href = "~/sites/demo/videos/",
    },
    {
        .emoji = "🏡",
        .bg = "linear-gradient(135deg, #d1fae5, #bae6fd)",
        .title = "Harbour Homes",
        .text = "An estate agent's listings: a page for every home, the agents behind them and viewings to book.",
        .href = "~/sites/demo/homes/",
    },
    {
        .emoji = "🏖️",
        .bg = "linear-gradient(135deg, #fef9c3, #a5f3fc)",
        .title = "Seaside Inn",
        .text = "A small hotel by the sea: every room with its price per night, and a form to book a stay.",
        .href = "~/sites/demo/hotel/",
    },
    {
        .emoji = "🎓",
        .bg = "linear-gradient(135deg, #ddd6fe, #bfdbfe)",
        .title = "Brightpath Academy",
        .text = "Online courses with their prices and teachers. Watch a lesson first, then enrol.",
        .href = "~/sites/demo/courses/",
    },
    {
        .emoji = "💇",
        .bg = "linear-gradient(135deg, #fce7f3, #fde68a)",
        .title = "Glow Studio",
        .text = "A salon for hair, nails and skin: the price list, the team and online booking.",
        .href = "~/sites/demo/salon/",
    },
    {
        .emoji = "🏋️",
        .bg = "linear-gradient(135deg, #d9f99d, #99f6e4)",
        .title = "Pulse Fitness",
        .text = "A gym with the week's classes, its trainers and a form for a free trial.",
        .href = "~/sites/demo/gym/",
    },
    {
        .emoji = "💐",
        .bg = "linear-gradient(135deg, #ffe4e6, #fef3c7)",
        .title = "Emma & Lucas",
        .text = "A couple's wedding site: the date, the plan for the day, their story and the RSVP.",
        .href = "~/sites/demo/wedding/",
    },
    {
        .emoji = "📚",
        .bg = "linear-gradient(135deg, #bfdbfe, #bbf7d0)",
        .title = "启明培训",
        .text = "培训机构网站：每门课程一页，价格和老师一目了然，还能在线预约免费试听。",
        .href = "~/sites/demo/peixun/",
    },
    {
        .emoji = "🏮",
        .bg = "linear-gradient(135deg, #fecaca, #fed7aa)",
        .title = "海边小筑",
        .text = "民宿网站：每间客房都有自己的页面，看好房型和价格，就能在线预订。",
        .href = "~/sites/demo/minsu/",
    },
};

// Must not exceed the number of entries in showcase_sites, now 16, because span::first has that as
// a precondition. It equals the 3 passed to grid() in add_showcase_preview, so look at both when
// changing either.
constexpr std::size_t preview_count = 3;

// Puts the emoji as centred text on the site's gradient and returns that picture, not the card, so
// the caller can chain its own sizes: font 56 with padding 36 and 24 in the preview, font 64 with
// 44 and 24 on the page.
NodeBuilder add_emoji_picture(NodeBuilder card, std::string_view name, const ShowcaseSite& site) {
    // The radius repeats the 18 of both kinds of card; change all three together to keep the
    // corners alike.
    return card.add_text(name, site.emoji).set_text_align("center").set_bg(site.bg).set_radius(18);
}

// The builder comes by value and the caller passes the same grid for each site, so the code relies
// on a copy adding to the same node as the original. The names are the same for each site too, so
// a name alone doesn't tell one card from another.
void add_preview_card(NodeBuilder grid, const ShowcaseSite& site) {
    const auto card = grid.add_box("live card").column(10).set_radius(18).set_bg("$surface");
    add_emoji_picture(card, "live picture", site).set_font_size(56).set_padding(36, 24);

    const auto body = card.add_box("live body").column(8).set_padding(4, 22);
    add_title(body, "live title", site.title, 18);
    add_muted_text(body, "live text", site.text, 14).set_line_height(1.55F);

    // The 22 repeats the second padding value of the body above; keep the two equal when changing
    // either.
    const auto links = card.add_box("live links").row(10).set_padding(6, 22);
    // Only this button receives the href: the picture and the title are added without a link.
    add_link_button(links, "live visit", {.label = "Open it →", .href = site.href});
}

// Has the same three parts in the same order as add_preview_card, but with its own names and
// larger sizes. Nothing is derived from the small card, so a change to the common layout has to be
// made in both functions.
void add_showcase_card(NodeBuilder grid, const ShowcaseSite& site) {
    const auto card = grid.add_box("showcase card").column(12).set_radius(18).set_bg("$surface");
    add_emoji_picture(card, "showcase picture", site).set_font_size(64).set_padding(44, 24);

    const auto body = card.add_box("showcase body").column(8).set_padding(4, 24);
    add_title(body, "showcase title", site.title, 19);
    // Passes no size or line height, unlike the preview's text, and so leaves both to add_words.
    add_words(body, "showcase text", site.text);

    const auto links = card.add_box("showcase links").row(10).set_padding(8, 24);
    add_link_button(links, "showcase visit", {.label = "Visit the site →", .href = site.href});
}

}  // namespace

void add_showcase_preview(NodeBuilder parent) {
    const auto grid = parent.add_box("live grid").grid(3, 22);
    // first() gives a view of the table, not a copy. The temporary span it is called on may be
    // gone before the loop runs, which does no harm because the view points at the static table
    // itself. With a count of 3, the cards are the toy store, the gallery and the show home.
    for (const ShowcaseSite& site : std::span(showcase_sites).first(preview_count)) add_preview_card(grid, site);
}

Page showcase_page() {
    Page page = inner_page("Showcase", heading);
    // The builders below fill the local page through this node, so all adding has to be done
    // before the return, and no builder should be kept after it.
    const auto root = root_node(page);

    const auto grid = add_section(root, "showcase section", no_bg, 64).add_box("showcase grid").grid(3, 22);
    // Covers the whole table, including the sites shown in the preview: 16 entries give 16 cards,
    // which at 3 to a row is five full rows and one card over.
    for (const ShowcaseSite& site : showcase_sites) add_showcase_card(grid, site);

    // Added after the grid, so that it closes the page. The path "/features" is written out here,
    // while the sign-up address comes from a shared name; if the features page moves, this literal
    // has to follow.
    hero_buttons(add_closing_band(root), {.label = "Make yours free", .href = sign_up_href},
                 {.label = "See all features", .href = "/features"});
    return page;
}

}  // namespace quenro::gallery::marketing
