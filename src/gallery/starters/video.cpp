/*
 * Builds a short-film site around a single collection of videos. video_rows turns the table into
 * its rows, and add_video_grid draws a repeating card for the home, watch and videos pages. A card
 * links to the watch page with the id of its row, and that page shows the row's player, title and
 * text, with the grid again below. The featured film on the home page takes another path: it is
 * read straight from the table while the site is built, not from the collection.
 */
#include "gallery/starters/video.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "gallery/placeholder_picture.h"
#include "gallery/sections/bands.h"
#include "gallery/sections/buttons.h"
#include "gallery/sections/cards.h"
#include "gallery/sections/collections.h"
#include "gallery/sections/films.h"
#include "gallery/sections/forms.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/shell.h"
#include "gallery/sections/standard_pages.h"
#include "gallery/sections/texts.h"
#include "gallery/sections/tints.h"
#include "model/builder.h"

namespace quenro::gallery {
namespace {

constexpr Theme theme{
    .bg = "#ffffff",
    .surface = "#f4f4f7",
    .ink = "#14141a",
    .muted = "#62627a",
    .line = "#e4e4ec",
    .primary = "#6d28d9",
    .on_primary = "#ffffff",
    .soft = "#efe9fd",
    .font = "Inter",
};

// These links are the one source for the addresses and names of their four pages, so a change here
// reaches the nav, the buttons and build_video_site.
constexpr Link videos_link{.label = "Videos", .href = "/videos"};
constexpr Link about_link{.label = "About", .href = "/about"};
constexpr Link contact_link{.label = "Contact", .href = "/contact"};
constexpr Link subscribe_link{.label = "Subscribe", .href = "/subscribe"};

const ShellContent shell{
    .brand = "Open Frame",
    .mark = "◉",
    .nav = {{.label = "Home", .href = "/"}, videos_link, about_link, contact_link},
    .button = subscribe_link.label,
    .button_href = subscribe_link.href,
    .footer_text = "© 2026 Open Frame · Short films and the stories behind them",
};

constexpr std::string_view videos_id = "videos";
// The path must be the one that build_video_site adds the watch page under. {{id}} stands for the
// row's id, so this address only works inside a box that repeats over the videos.
constexpr std::string_view watch_href = "/watch?item={{id}}";

struct VideoRow {
    Film film;
    std::string_view length;
    Tint tint = Tint::Amber;
    std::string_view about;
};

// The first row is the featured film on the home page, so the order matters. The number of rows is
// also stated by hand, as "4" films, in the facts of the about page.
constexpr VideoRow videos[] = {
    {.film = films::sintel,
     .length = "14:48",
     .tint = Tint::Pink,
     .about = "A girl and her dragon: the Blender Foundation's fantasy short."},
    {.film = films::big_buck_bunny,
     .length = "9:56",
     .tint = Tint::Amber,
     .about = "A gentle giant rabbit and three bullies: the classic open film."},
    {.film = films::spring,
     .length = "7:44",
     .tint = Tint::Green,
     .about = "A shepherd girl and her dog face ancient spirits to bring back spring."},
    {.film = films::tears_of_steel,
     .length = "12:14",
     .tint = Tint::Blue,
     .about = "Warriors and scientists save the world in Amsterdam, with robots."},
};

const StoryPage about{
    .name = about_link.label,
    .heading = {.eyebrow = "ABOUT",
                .title = "Short films, shared openly",
                .text =
                    "Open Frame collects short films made to be shared, and the stories of the people who made them."},
    .parts = {{.title = "Open films",
               .text = "Every film here can be watched, shared and remixed: made under a Creative Commons licence."},
              {.title = "Behind the scenes", .text = "With each film, how it was made: sketches, models, music."},
              {.title = "Yours next", .text = "Made a short film? Send it to us: we watch every one."}},
    .facts = {{.number = "4", .label = "films"},
              {.number = "Friday", .label = "new every week"},
              {.number = "CC", .label = "open licence"}},
    .colors = tints::violet,
};

const FormPage subscribe{
    .name = subscribe_link.label,
    .heading = {.eyebrow = "SUBSCRIBE",
                .title = "A new film every Friday",
                .text = "In your inbox, the morning it comes out. No spam."},
    .form = "subscribe form",
    .fields = {"Your name", "Email"},
    .button = "Subscribe",
    .details = {{.title = "WHEN", .text = "Fridays, 8am"},
                {.title = "LEAVE", .text = "One click at the bottom of any email"}},
};

const FormPage contact{
    .name = contact_link.label,
    .heading = {.eyebrow = "CONTACT", .title = "Send us your film", .text = "A film, a question, or working together."},
    .form = "contact form",
    .fields = {"Your name", "Email", "Link to your film (optional)", "Your message"},
    .button = "Send",
    .details = {{.title = "EMAIL", .text = "hello@openframe.example"}},
};

// The day is also given on the subscribe page and in the about page's facts, so a change of day
// touches all of them.
constexpr NewsletterBand newsletter{
    .name = "subscribe",
    .heading = {.eyebrow = "NEVER MISS ONE",
                .title = "A new film every Friday",
                .text = "Get it in your inbox the morning it comes out."},
    .button = "Subscribe",
};

std::vector<ItemValues> video_rows(std::span<const VideoRow> rows) {
    std::vector<ItemValues> values;
    for (const VideoRow& row : rows) {
        // The keys must be those of the fields in video_collection. The table holds no image: the
        // tint is turned into colours and a "photo" picture is made from them, so the first film
        // gets a pink thumbnail.
        values.push_back(item_values({
            {"name", row.film.title},
            {"meta", row.length},
            {"image", placeholder_picture("photo", tint_colors(row.tint))},
            {"video", row.film.address},
            {"text", row.about},
        }));
    }
    return values;
}

Collection video_collection() {
    std::vector<Field> fields = {
        {.key = "name", .label = "Title", .kind = "text"},
        {.key = "meta", .label = "Length", .kind = "text"},
        {.key = "image", .label = "Thumbnail", .kind = "image"},
        {.key = "video", .label = "Video address", .kind = "link"},
        {.key = "text", .label = "About", .kind = "long"},
    };
    return make_collection(videos_id, "Videos", std::move(fields), video_rows(videos));
}

void add_video_grid(NodeBuilder parent, std::uint32_t columns) {
    const auto grid = parent.add_box("video grid").grid(columns, 22);
    // One card is described and repeated for the rows of the collection. No row is left out, so a
    // film shown elsewhere on the page appears here as well.
    const auto card = grid.add_box("video card").column(8).set_repeat(videos_id);

    // The link has no text because the picture goes inside it and makes the thumbnail clickable;
    // the title below has its own link to the same address.
    const auto link = card.add_link("thumbnail link", "").set_href(watch_href);
    add_card_picture(link, "thumbnail", "170px", 12).set_src("{{image}}");
    add_title_link(card, "video title", watch_href, 17);
    add_muted_text(card, "video length", "▶ {{meta}}", 13).set_font_weight(600);
}

// The title, text and address go into the page as plain values without placeholders, so editing
// the collection later doesn't change this block.
void add_featured(NodeBuilder root, const VideoRow& video) {
    const auto featured = add_section(root, "featured section", no_bg, 40).add_box("featured").row(40);
    add_video(featured, "featured video", video.film.address, "400px");

    const auto copy = featured.add_box("featured copy").column(14).set_width("420px");
    add_accent_text(copy, "eyebrow", "NEW THIS WEEK", 13, 800);
    add_page_title(copy, "featured title", video.film.title).set_font(44, 800);
    add_muted_text(copy, "featured text", video.about, 18).set_line_height(1.6F);
    hero_buttons(copy, {.label = "All videos", .href = videos_link.href}, subscribe_link);
}

Page home_page() {
    Page page = band_page("Home");
    const auto root = root_node(page);
    add_featured(root, videos[0]);

    const auto latest = add_section(root, "videos section", "$surface", 56);
    add_band_title(latest, "videos title", "Latest videos").set_font(30, 800);
    add_video_grid(latest, 4);

    add_newsletter_band(root, newsletter);
    return page;
}

Page watch_page() {
    Page page = band_page("Watch");
    const auto root = root_node(page);

    const auto watch = add_section(root, "watch section", no_bg, 40).add_box("watch");
    // The placeholders below are filled from the row of this box, so they have to stay inside it.
    // set_detail goes with the item in watch_href, which names the one row to show; the repeat in
    // add_video_grid has no set_detail because it lists them.
    watch.column(16).set_repeat(videos_id).set_detail();
    add_back_link(watch, {.label = "← All videos", .href = videos_link.href});
    add_video(watch, "player", "{{video}}", "620px");
    add_page_title(watch, "watch title", "{{name}}").set_font(34, 800);
    add_accent_text(watch, "watch length", "{{meta}}", 14, 700);
    add_muted_text(watch, "watch about", "{{text}}", 17).set_line_height(1.6F);

    // Added to the root and not to the watch box, so the grid's repeat doesn't end up inside the
    // other one.
    const auto next = add_section(root, "next section", "$surface", 48);
    add_band_title(next, "next title", "Up next").set_font(26, 800);
    add_video_grid(next, 4);
    return page;
}

Page videos_page() {
    constexpr Heading heading{
        .eyebrow = "VIDEOS",
        .title = "Every film",
        .text = "Add a video in My shop → Content: its title, length, a thumbnail and its YouTube or Vimeo address.",
    };
    Page page = inner_page(videos_link.label, heading, 56);

    const auto section = add_section(root_node(page), "videos section", no_bg, 48);
    // The search box gets the same id as the grid below it, so the two work on the same rows.
    add_list_search(section, "🔍 Search videos…", videos_id);
    add_video_grid(section, 3);
    return page;
}

}  // namespace

Site build_video_site() {
    Site site = linked_shell(theme, shell, {videos_link, about_link, contact_link});
    site.collections.push_back(video_collection());

    append_page(site, "/", home_page());
    // This address is typed twice, here and in watch_href, and the cards miss the page if the two
    // differ.
    append_page(site, "/watch", watch_page());
    append_page(site, videos_link.href, videos_page());
    append_page(site, about_link.href, story_sections(about));
    append_page(site, subscribe_link.href, form_section(subscribe));
    append_page(site, contact_link.href, form_section(contact));
    return site;
}

}  // namespace quenro::gallery
