/*
 * Builds a TV station's site on two collections, the day's schedule and the shows. The tables here
 * become collection rows, and the pages describe one row or card that repeats over a collection,
 * with {{name}}, {{meta}} and {{text}} filled from each row. build_tv_site adds both collections
 * under the ids that the pages repeat over, then the home page and one page for each of the shared
 * links. The home page and the schedule page start from the same schedule row, and each puts its
 * own layout into it.
 */
#include "gallery/starters/tv.h"

#include <string_view>
#include <utility>
#include <vector>

#include "gallery/sections/bands.h"
#include "gallery/sections/buttons.h"
#include "gallery/sections/cards.h"
#include "gallery/sections/collections.h"
#include "gallery/sections/films.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/shell.h"
#include "gallery/sections/standard_pages.h"
#include "gallery/sections/texts.h"
#include "gallery/sections/tints.h"
#include "model/builder.h"

namespace quenro::gallery {
namespace {

constexpr Theme theme{
    .bg = "#0b0d14",
    .surface = "#151927",
    .ink = "#f3f4f6",
    .muted = "#9aa3b5",
    .line = "#262c3f",
    .primary = "#ff3b5c",
    .on_primary = "#ffffff",
    .soft = "#1d2234",
    .font = "Inter",
};

// The nav, the buttons and build_tv_site all take their addresses from these links, so changing
// one here moves the page and the links to it together.
constexpr Link live_link{.label = "Live", .href = "/live"};
constexpr Link schedule_link{.label = "Schedule", .href = "/schedule"};
constexpr Link shows_link{.label = "Shows", .href = "/shows"};
constexpr Link contact_link{.label = "Contact", .href = "/contact"};

const ShellContent shell{
    .brand = "Harbor TV",
    .mark = "▶",
    .nav = {{.label = "Home", .href = "/"}, live_link, schedule_link, shows_link, contact_link},
    .button = "● Watch live",
    .button_href = live_link.href,
    .footer_text = "© 2026 Harbor TV · Channel 12 · On air since 1979",
};

// A repeating box finds its rows by this id, so the collection and set_repeat have to share it.
constexpr std::string_view schedule_id = "schedule";
constexpr std::string_view shows_id = "shows";
// Played on both the home page and the live page, so one change here reaches both players.
constexpr std::string_view live_stream = films::tears_of_steel.address;

struct Broadcast {
    std::string_view time;
    std::string_view show;
    std::string_view about;
};

// Nothing here sorts the rows, so a new broadcast goes in at its place in the day. Times are text
// in the 24-hour form and are shown as they stand.
constexpr Broadcast schedule[] = {
    {.time = "06:00", .show = "Morning Harbor", .about = "News, weather and traffic, with coffee."},
    {.time = "09:00", .show = "Kitchen Table", .about = "Local cooks and what's in season."},
    {.time = "12:00", .show = "The Noon Report", .about = "The day's news at lunchtime."},
    {.time = "15:00", .show = "Coast Life", .about = "People and places along the coast."},
    {.time = "18:00", .show = "Harbor Evening News", .about = "The main news of the day."},
    {.time = "19:30", .show = "Match Night", .about = "Live football from the coastal league."},
    {.time = "22:30", .show = "Late Show", .about = "Guests, music and the day's last laugh."},
};

// This table is separate from the schedule: a show that moves has to be changed in both, as Match
// Night is 19:30 there and 7:30PM here. A broadcast can do without an entry here; The Noon Report
// has none.
const std::vector<ItemRow> shows = {
    {.name = "Morning Harbor",
     .meta = "WEEKDAYS 6AM",
     .colors = tints::amber,
     .text = "Start the day with the news, the weather and the coast's best breakfast talk."},
    {.name = "Kitchen Table",
     .meta = "MON–FRI 9AM",
     .colors = tints::orange,
     .text = "Local cooks make dishes from what's in season, one table at a time."},
    {.name = "Coast Life",
     .meta = "WEEKDAYS 3PM",
     .colors = tints::green,
     .text = "People and places along the coast: fishers, makers, lighthouse keepers."},
    {.name = "Harbor Evening News",
     .meta = "DAILY 6PM",
     .colors = tints::blue,
     .text = "The main news of the day, with our reporters out in the city."},
    {.name = "Match Night",
     .meta = "FRIDAYS 7:30PM",
     .colors = tints::pink,
     .text = "Live football from the coastal league, with commentary and highlights."},
    {.name = "Late Show",
     .meta = "NIGHTLY 10:30PM",
     .colors = tints::violet,
     .text = "Guests, music and the day's last laugh."},
};

constexpr ListPage all_shows{
    .name = shows_link.label,
    .heading = {.eyebrow = "SHOWS",
                .title = "All our shows",
                .text = "News, food, sport and the coast's stories, made here."},
    .collection = shows_id,
    .picture_height = "200px",
};

const FormPage contact{
    .name = contact_link.label,
    .heading = {.eyebrow = "CONTACT",
                .title = "Talk to the station",
                .text = "A story idea, a question about a show, or advertising."},
    .form = "contact form",
    .fields = {"Your name", "Email", "Your message"},
    .button = "Send",
    .details = {{.title = "NEWSDESK", .text = "newsdesk@harbortv.example"},
                {.title = "STUDIOS", .text = "12 Signal Hill Road"}},
};

Collection schedule_collection() {
    // The keys are the general name, meta and text. For the schedule, meta holds the time, so
    // 19:30 is what a row shows for {{meta}}.
    std::vector<Field> fields = {
        {.key = "name", .label = "Show", .kind = "text"},
        {.key = "meta", .label = "Time", .kind = "text"},
        {.key = "text", .label = "About", .kind = "long"},
    };

    std::vector<ItemValues> rows;
    for (const Broadcast& broadcast : schedule) {
        rows.push_back(item_values({{"name", broadcast.show}, {"meta", broadcast.time}, {"text", broadcast.about}}));
    }
    return make_collection(schedule_id, "Schedule", std::move(fields), rows);
}

NodeBuilder add_schedule_row(NodeBuilder parent, float pad_y) {
    // The repeat is on the row, not on the box around it, so there is one list with a row for each
    // broadcast. The caller puts the placeholders into the row that comes back.
    return parent.add_box("schedule row").row(24).set_padding(pad_y, 0).set_border(thin_border).set_repeat(schedule_id);
}

void add_on_air(NodeBuilder root) {
    const auto section = add_section(root, "live section", no_bg, 40);

    const auto row = section.add_box("live row").row(10);
    add_accent_text(row, "live dot", "● LIVE", 14, 800);
    // The show's name is typed in and not read from the schedule, so a rename there is needed here
    // as well.
    add_muted_text(row, "live now", "Now: Harbor Evening News", 14).set_font_weight(600);

    add_video(section, "live player", live_stream, "620px");
    hero_buttons(section, {.label = "Full schedule", .href = schedule_link.href},
                 {.label = "All shows", .href = shows_link.href});
}

void add_today(NodeBuilder root) {
    const auto section = add_section(root, "today section", "$surface", 56);
    add_band_title(section, "today title", "On today").set_font(30, 800);

    const auto row = add_schedule_row(section.add_box("schedule list").column(0), 16);
    // Each row is laid out by itself, so the fixed widths of the time and the show are what line
    // the columns up from row to row.
    add_accent_text(row, "schedule time", "{{meta}}", 18, 800).set_width("90px");
    add_card_title(row, "schedule show", "{{name}}", 19).set_width("280px");
    add_muted_text(row, "schedule about", "{{text}}", 15);
}

void add_shows(NodeBuilder root) {
    const auto section = add_section(root, "shows section", no_bg, 56);
    add_band_title(section, "shows title", "Our shows").set_font(30, 800);

    const auto grid = section.add_box("show grid").grid(3, 22);
    const auto card = grid.add_box("show card").column(10).set_radius(14).set_bg("$surface").set_repeat(shows_id);
    add_card_picture(card, "show picture", "180px", 14).set_src("{{image}}");

    // The padding is on the words and not on the card, so the picture can reach the card's edges.
    const auto words = card.add_box("show words").column(6).set_padding(6, 18);
    add_accent_text(words, "show time", "{{meta}}", 12, 800);
    add_card_title(words, "show name", "{{name}}", 19);
}

Page home_page() {
    Page page = band_page("Home");
    const auto root = root_node(page);
    add_on_air(root);
    add_today(root);
    add_shows(root);
    return page;
}

Page live_page() {
    // The hours named here follow the schedule, whose first broadcast is at 06:00; an earlier
    // start has to be changed in both.
    constexpr std::string_view note =
        "Live on Channel 12 and here, every day from 6am to midnight. Put in your channel's live stream address "
        "(YouTube or Vimeo) in the editor.";

    Page page = band_page(live_link.label);
    const auto section = add_section(root_node(page), "live section", no_bg, 40);
    add_accent_text(section, "live dot", "● LIVE NOW", 14, 800);
    add_video(section, "live player", live_stream, "640px");
    add_muted_text(section, "live note", note, 15);
    return page;
}

Page schedule_page() {
    constexpr Heading heading{
        .eyebrow = "SCHEDULE",
        .title = "What's on today",
        .text = "Times are local. Change the schedule in My shop → Content.",
    };
    Page page = inner_page(schedule_link.label, heading, 56);

    const auto row = add_schedule_row(add_section(root_node(page), "schedule section", no_bg, 40), 18);
    add_accent_text(row, "schedule time", "{{meta}}", 20, 800).set_width("100px");

    // Unlike on the home page, the show and its text are stacked, and "fill" gives them the width
    // that the time leaves over.
    const auto words = row.add_box("schedule words").column(4).set_width("fill");
    add_card_title(words, "schedule show", "{{name}}", 20);
    add_muted_text(words, "schedule about", "{{text}}", 15);
    return page;
}

}  // namespace

Site build_tv_site() {
    // The links handed over are those of the nav without Home and Live; the shell's own button
    // leads to the live page.
    Site site = linked_shell(theme, shell, {schedule_link, shows_link, contact_link});
    site.collections.push_back(schedule_collection());
    site.collections.push_back(item_collection(shows_id, "Shows", shows, "photo"));

    append_page(site, "/", home_page());
    append_page(site, live_link.href, live_page());
    append_page(site, schedule_link.href, schedule_page());
    append_page(site, shows_link.href, list_section(all_shows));
    append_page(site, contact_link.href, form_section(contact));
    return site;
}

}  // namespace quenro::gallery
