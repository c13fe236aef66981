/*
 * Assembles a newspaper site from a table of stories and a few fixed texts. The table becomes a
 * collection, and the front, story and latest pages hold templates that repeat over it, with
 * placeholders such as {{name}} standing for an item's values. Only the lead story is written
 * straight into its page. Teasers link to one shared story page and pass the item's id in the
 * address, so collection id, field keys and placeholders have to agree across the functions below.
 */
#include "gallery/starters/news.h"

#include <span>
#include <string>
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
    .surface = "#f6f5f2",
    .ink = "#111111",
    .muted = "#5f5f5f",
    .line = "#e4e2dc",
    .primary = "#c81e1e",
    .on_primary = "#ffffff",
    .soft = "#fdecec",
    .font = "'Source Serif 4', serif",  // CSS takes a name with a number in it only in quotes
};

// These links serve the header and also give the pages their addresses in `build_news_site`, so a
// changed `href` moves the page and its links together.
constexpr Link latest_link{.label = "Latest", .href = "/latest"};
constexpr Link video_link{.label = "Video", .href = "/video"};
constexpr Link about_link{.label = "About", .href = "/about"};
constexpr Link contact_link{.label = "Contact", .href = "/contact"};
constexpr Link subscribe_link{.label = "Subscribe", .href = "/subscribe"};

// Subscribe is left out of `nav` because it is the header's button instead.
const ShellContent shell{
    .brand = "The Daily Harbor",
    .mark = "◼",
    .nav = {{.label = "Home", .href = "/"}, latest_link, video_link, about_link, contact_link},
    .button = subscribe_link.label,
    .button_href = subscribe_link.href,
    .footer_text = "© 2026 The Daily Harbor · Independent news for the coast since 1952",
};

// Joins the collection to the nodes that repeat over it and to the search box; they must all use
// this same id.
constexpr std::string_view stories_id = "stories";
// `{{id}}` takes its value from the item being repeated, so this address works only inside a node
// that repeats over the stories. For the item "s1" it becomes "/story?item=s1".
constexpr std::string_view story_href = "/story?item={{id}}";
constexpr float picture_radius = 6;

// One story as written here. `story_rows` renames its parts on the way into the collection:
// `headline` becomes "name", `section` becomes "meta" and `summary` becomes "text", and those are
// the names that the page templates use.
struct StoryRow {
    std::string_view headline;
    // Shown as it is written, so the capitals belong in the data.
    std::string_view section;
    std::string_view summary;
    std::string_view author;
    // Chooses the colours of the placeholder picture; it isn't stored in the collection as a value
    // of its own.
    Tint tint = Tint::Amber;
    std::string_view body;  // an empty line parts its paragraphs
};

// The first story leads the front page.
constexpr StoryRow stories[] = {
    {.headline = "Harbour bridge to reopen two months early",
     .section = "CITY",
     .summary = "Crews finished the deck repairs ahead of schedule; buses return to the bridge next Monday.",
     .author = "Lena Park",
     .tint = Tint::Blue,
     .body = "The city's busiest crossing will reopen on Monday, two months earlier than planned. Engineers said a dry "
             "autumn let crews pour the new deck sections without delays.\n\n"
             "Buses return to their old routes the same morning, and the temporary ferry service ends on Friday."},
    {.headline = "Small businesses lead a hiring rebound",
     .section = "BUSINESS",
     .summary = "Shops and cafés added more jobs last quarter than large employers, a new survey finds.",
     .author = "Omar Haddad",
     .tint = Tint::Amber,
     .body = "Businesses with fewer than fifty people accounted for most of the new jobs last quarter, according to "
             "the chamber of commerce's survey of 1,200 employers.\n\n"
             "Owners pointed to steadier costs and more people shopping locally."},
    {.headline = "Local team wins the coastal cup final",
     .section = "SPORTS",
     .summary = "A late goal settled a tense final in front of a sold-out crowd on Saturday night.",
     .author = "Jamie Cole",
     .tint = Tint::Green,
     .body = "It took until the 88th minute, but the Harbor FC captain's header was enough to win the coastal cup for "
             "the first time in eleven years.\n\n"
             "The team parades through the old town on Sunday afternoon."},
    {.headline = "The library that never closes",
     .section = "CULTURE",
     .summary = "The central library's new 24-hour reading room has had 40,000 visitors in its first month.",
     .author = "Ana Souza",
     .tint = Tint::Violet,
     .body = "Night-shift workers, students and insomniacs have made the new reading room one of the city's busiest "
             "rooms after midnight.\n\n"
             "The library says it will add more seats in the spring."},
    {.headline = "A new way to recycle soft plastics",
     .section = "SCIENCE",
     .summary = "A pilot plant on the waterfront turns film and bags into park benches.",
     .author = "Dr. Mei Lin",
     .tint = Tint::Blue,
     .body = "Soft plastics are among the hardest things to recycle. A new pilot plant shreds and presses them into "
             "planks, already used for forty benches in city parks.\n\n"
             "Residents can drop soft plastics at any library from next month."},
    {.headline = "Rain returns after the driest summer on record",
     .section = "WEATHER",
     .summary = "Forecasters expect steady rain all week, easing water limits across the region.",
     .author = "Sam Ito",
     .tint = Tint::Blue,
     .body = "After the driest summer since records began, a week of steady rain is expected from Tuesday. Water "
             "limits will be reviewed once reservoirs recover."},
    {.headline = "Startups build tools for farmers",
     .section = "TECH",
     .summary = "Three local companies are making cheap sensors that tell farmers when to water.",
     .author = "Priya Nair",
     .tint = Tint::Pink,
     .body = "The sensors cost less than a coffee a week and send a message when the soil is dry. Two hundred farms "
             "are trying them this season."},
    {.headline = "Old market hall gets a new life",
     .section = "CITY",
     .summary = "The 1890s hall will hold a food market, a stage and studios for local makers.",
     .author = "Lena Park",
     .tint = Tint::Orange,
     .body = "After years empty, the old market hall reopens in June with forty stalls, a small stage and twelve "
             "studios rented at low prices to local makers."},
    {.headline = "How to watch the meteor shower this week",
     .section = "SCIENCE",
     .summary = "Clear skies are expected on Thursday night: here is where and when to look.",
     .author = "Sam Ito",
     .tint = Tint::Violet,
     .body = "The shower peaks after midnight on Thursday. Get away from street lights, give your eyes twenty minutes, "
             "and look north-east."},
};

// Used on the front page only, as its closing band.
constexpr NewsletterBand morning_brief{
    .name = "newsletter",
    .heading = {.eyebrow = "THE MORNING BRIEF",
                .title = "The news you need, before breakfast",
                .text = "Five stories, every weekday at 6am. Free."},
    .button = "Sign me up",
};

// The page's name comes from the link, so the header's button and the page can't end up with
// different words.
const FormPage subscribe{
    .name = subscribe_link.label,
    .heading = {.eyebrow = "SUBSCRIBE",
                .title = "Support independent news",
                .text = "Every story free to read, paid for by readers like you. From $5 a month."},
    .form = "subscribe form",
    .fields = {"Your name", "Email", "Monthly amount ($5, $10, $20…)"},
    .button = "Subscribe",
    .details = {{.title = "WHAT YOU GET", .text = "The morning brief, the weekend edition and our thanks."},
                {.title = "CANCEL", .text = "Any time, in one click."}},
};

const StoryPage about{
    .name = about_link.label,
    .heading = {.eyebrow = "ABOUT US",
                .title = "Independent since 1952",
                .text = "Owned by no one but our readers: a newsroom of twenty-two people on the coast."},
    .parts = {{.title = "Facts first", .text = "Every story is checked by a second editor before it's published."},
              {.title = "Corrections", .text = "We fix mistakes openly, at the end of the story, with the date."},
              {.title = "Your tips",
               .text = "Seen something we should look into? Write to us: we read every message."}},
    .facts = {{.number = "22", .label = "reporters and editors"},
              {.number = "1952", .label = "first edition"},
              {.number = "40k", .label = "readers a day"}},
    .colors = tints::blue,
};

const FormPage contact{
    .name = contact_link.label,
    .heading = {.eyebrow = "CONTACT",
                .title = "Tell us something",
                .text = "A tip, a correction or a letter to the editor."},
    .form = "contact form",
    .fields = {"Your name", "Email", "Your message"},
    .button = "Send",
    .details = {{.title = "NEWSROOM", .text = "newsroom@dailyharbor.example"},
                {.title = "ADDRESS", .text = "1 Quay Street"}},
};

// Used for the collection's "image" value and for the lead, so a story has the same colours on the
// front page, in the lists and in its article.
std::string story_picture(const StoryRow& story) {
    return placeholder_picture("photo", tint_colors(story.tint));
}

// Keeps the order of `rows`. The keys must match those in `story_collection` and the placeholders
// in the pages: a key renamed here alone would leave `{{meta}}`, say, without its value.
std::vector<ItemValues> story_rows(std::span<const StoryRow> rows) {
    std::vector<ItemValues> values;
    for (const StoryRow& row : rows) {
        // The string from `story_picture` is a temporary that lives until the end of this
        // statement, long enough for `item_values` to read it.
        values.push_back(item_values({
            {"name", row.headline},
            {"meta", row.section},
            {"image", story_picture(row)},
            {"text", row.summary},
            {"author", row.author},
            {"body", row.body},
        }));
    }
    return values;
}

// Declares one field for each key that `story_rows` fills. The labels are wording for people;
// templates refer to the keys.
Collection story_collection() {
    std::vector<Field> fields = {
        {.key = "name", .label = "Headline", .kind = "text"},  {.key = "meta", .label = "Section", .kind = "text"},
        {.key = "image", .label = "Picture", .kind = "image"}, {.key = "text", .label = "Summary", .kind = "long"},
        {.key = "author", .label = "By", .kind = "text"},      {.key = "body", .label = "The story", .kind = "long"},
    };
    return make_collection(stories_id, "Stories", std::move(fields), story_rows(stories));
}

// Belongs inside a node that repeats over the stories, since `{{image}}` is an item's value. It
// returns the picture's node so that a caller can go on styling it, as the latest page does to fix
// the width.
NodeBuilder add_story_picture(NodeBuilder card, std::string_view height) {
    return add_card_picture(card, "story picture", height, picture_radius).set_src("{{image}}");
}

// `kicker` is itself a template. The front page passes "{{meta}}" and shows "CITY"; the latest
// page passes "{{meta}} · By {{author}}" and shows "CITY · By Lena Park". As in
// `add_story_picture`, the card has to repeat over the stories.
void add_teaser(NodeBuilder card, std::string_view kicker, float headline_size) {
    add_accent_text(card, "story section", kicker, 12, 800);
    add_title_link(card, "story headline", story_href, headline_size);
    add_muted_text(card, "story summary", "{{text}}", 15).set_line_height(1.55F);
}

// The values are copied from the table when the page is built, not bound to the collection, so a
// later edit to the collection's first item doesn't reach this section.
void add_lead(NodeBuilder root) {
    const StoryRow& story = stories[0];
    const auto section = add_section(root, "lead section", no_bg, 40);
    add_accent_text(section, "dateline", "FRIDAY · TODAY'S EDITION", 13, 800);

    const auto lead = section.add_box("lead story").row(40);
    add_card_picture(lead, "lead picture", "420px", picture_radius).set_src(story_picture(story));

    // "fill" gives the words the width that the picture leaves in the row.
    const auto copy = lead.add_box("lead copy").column(16).set_width("fill");
    add_accent_text(copy, "lead section name", story.section, 13, 800);
    // The size set here follows `add_page_title`, so it replaces the title's usual one.
    add_page_title(copy, "lead headline", story.headline).set_font(46, 800).set_line_height(1.1F);
    add_muted_text(copy, "lead summary", story.summary, 19).set_line_height(1.6F);
    // This link is outside any repeat, so `story_href` with its `{{id}}` can't be used. The id is
    // written out and has to stay that of `stories[0]`, or the button would open a different story
    // from the one shown.
    add_primary_button(copy, "lead read", "Read the story →").set_href("/story?item=s1");
}

void add_latest(NodeBuilder root) {
    const auto section = add_section(root, "latest section", "$surface", 56);
    add_band_title(section, "latest title", "Latest").set_font(30, 800);

    // The repeat is on the card, not on the grid: one grid holds a card for each story. Nine
    // stories in three columns make three full rows, with the lead story among them.
    const auto card = section.add_box("story grid").grid(3, 28).add_box("story card").column(10).set_repeat(stories_id);
    add_story_picture(card, "200px");
    add_teaser(card, "{{meta}}", 21);
}

// Dark like a cinema, whatever the theme.
void add_weekly_film(NodeBuilder root) {
    // The colours in this section are literal values instead of names such as "$surface", which
    // keeps a change of theme from reaching them.
    const auto section = add_section(root, "watch section", "#111111", 64);
    // `set_color` comes after `add_accent_text` so that this lighter red replaces the accent
    // colour on the near-black background.
    add_accent_text(section, "watch eyebrow", "WATCH", 13, 800).set_color("#ff6b6b");
    add_band_title(section, "watch title", "The week in two minutes").set_font(32, 800).set_color("#ffffff");
    add_video(section, "watch video", films::big_buck_bunny.address, "560px");
}

// Sections appear from top to bottom in the order of these calls. `root` refers to a node of
// `page`, so it is of use only while that page is being filled.
Page front_page() {
    Page page = band_page("Home");
    const auto root = root_node(page);
    add_lead(root);
    add_latest(root);
    add_weekly_film(root);
    add_newsletter_band(root, morning_brief);
    return page;
}

// One template serves all the stories, which is why there is no page per story. Its placeholders
// are the keys set in `story_rows`.
void add_article(NodeBuilder root) {
    const auto article = add_section(root, "story section", no_bg, 48).add_box("article");
    // The repeat binds the box to the collection, and `set_detail` narrows it to the one item
    // named in the address: "/story?item=s1" shows "s1". Without it the page would set out the
    // stories one after another.
    article.column(18).set_max_width("760px").set_center().set_repeat(stories_id).set_detail();

    add_back_link(article, {.label = "← All the latest", .href = latest_link.href});
    add_accent_text(article, "article section", "{{meta}}", 13, 800);
    add_page_title(article, "article headline", "{{name}}").set_font(44, 800).set_line_height(1.12F);
    add_muted_text(article, "article summary", "{{text}}", 20).set_line_height(1.55F);
    article.add_text("article byline", "By {{author}}").set_font(14, 700).set_color("$ink");
    add_card_picture(article, "article picture", "420px", picture_radius).set_src("{{image}}");
    // The body is a single text node, so its paragraphs come from the empty lines in the story's
    // text, not from separate nodes.
    article.add_text("article body", "{{body}}").set_font_size(19).set_color("$ink").set_line_height(1.8F);
}

// The article comes first and a grid of further stories follows; both are added under the same
// root.
Page story_page() {
    Page page = band_page("Story");
    add_article(root_node(page));

    const auto more = add_section(root_node(page), "more section", "$surface", 48);
    add_band_title(more, "more title", "More stories").set_font(26, 800);

    // These cards repeat over the collection independently of the article above. Nine stories in
    // four columns make two full rows and one card in a third. The cards are too narrow for a full
    // teaser, so they carry just a picture and a linked headline.
    const auto card = more.add_box("story grid").grid(4, 20).add_box("story card").column(8).set_repeat(stories_id);
    add_story_picture(card, "140px");
    add_title_link(card, "story headline", story_href, 16);
    return page;
}

// The list follows the collection's order and nothing here sorts it, so "newest first" holds as
// long as the `stories` table is written that way.
Page latest_page() {
    constexpr Heading heading{.eyebrow = "LATEST", .title = "All the latest", .text = "Every story, newest first."};
    Page page = inner_page(latest_link.label, heading, 56);

    const auto section = add_section(root_node(page), "list section", no_bg, 48);
    // The search box is given the same collection id as the rows below, which is what ties it to
    // this list.
    add_list_search(section, "🔍 Search the news…", stories_id);

    const auto list = section.add_box("story list").column(28);
    // The row itself repeats, while the list around it exists once and sets the gap between
    // stories. "start" keeps picture and words level at the top when their heights differ.
    const auto row = list.add_box("story row").row(24).set_align("start").set_repeat(stories_id);
    add_story_picture(row, "160px").set_width("260px");
    // The extra column keeps the three teaser texts stacked; added straight to the row, they would
    // stand side by side.
    add_teaser(row.add_box("story words").column(8).set_width("fill"), "{{meta}} · By {{author}}", 22);
    return page;
}

Page video_page() {
    constexpr Heading heading{
        .eyebrow = "VIDEO",
        .title = "Watch",
        .text = "Our reporters' films, and the week's events in pictures.",
    };
    // The page is named "Watch" here, while the header's link to it reads "Video".
    Page page = inner_page("Watch", heading, 56);

    const auto grid = add_section(root_node(page), "videos section", no_bg, 48).add_box("video grid").grid(2, 28);
    // The films aren't a collection, so a card is built for each one now, with its address and
    // title written in. Four films in two columns fill two rows; another film only needs adding to
    // this list.
    for (const Film& film : {films::big_buck_bunny, films::sintel, films::spring, films::tears_of_steel}) {
        const auto card = grid.add_box("video card").column(10);
        add_video(card, "video", film.address, "300px");
        add_card_title(card, "video title", film.title, 19);
    }
    // Moving the page hands it over, so `grid` and the cards must not be used after this.
    return finish_page(std::move(page));
}

}  // namespace

// The shell has to come first, as it creates the site that the collection and the pages are added
// to. A new page needs an entry here as well as a link; the link alone leads nowhere.
Site build_news_site() {
    Site site = linked_shell(theme, shell, {about_link, contact_link, subscribe_link});
    // Pages refer to this collection by its id and hold no copy of the stories, apart from the
    // lead.
    site.collections.push_back(story_collection());

    append_page(site, "/", front_page());
    // This path must match the one at the start of `story_href` and in the lead's button, which
    // are written out separately.
    append_page(site, "/story", story_page());
    append_page(site, latest_link.href, latest_page());
    // The video page has already been through `finish_page` and is added with `add_site_page`,
    // which also takes its label; the other pages go through `append_page`.
    add_site_page(site, video_link.label, video_link.href, video_page());
    append_page(site, subscribe_link.href, form_section(subscribe));
    append_page(site, about_link.href, story_sections(about));
    append_page(site, contact_link.href, form_section(contact));
    return site;
}

}  // namespace quenro::gallery
