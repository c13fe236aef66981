/*
 * Assembles a conference site from shared section helpers, with the wording and colours held in
 * constants and one small function for each band of the home page. build_event_site creates the
 * home page, lets the band functions add to its root from top to bottom, then creates the shell
 * and files the page under "/". add_event_pages works on a Site that already exists: it adds the
 * speakers collection, three more pages and finally the link table. Four speaker constants feed
 * the home cards, the programme and the collection, so a corrected name reaches all three.
 */
#include "gallery/starters/event.h"

#include <string_view>
#include <utility>
#include <vector>

#include "gallery/placeholder_picture.h"
#include "gallery/sections/bands.h"
#include "gallery/sections/buttons.h"
#include "gallery/sections/cards.h"
#include "gallery/sections/collections.h"
#include "gallery/sections/figures.h"
#include "gallery/sections/forms.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/shell.h"
#include "gallery/sections/standard_pages.h"
#include "gallery/sections/texts.h"
#include "gallery/sections/tints.h"
#include "model/builder.h"

namespace quenro::gallery {
namespace {

// Colour names such as "$surface" and "$ink" in the band functions match these field names. The
// hero uses literal colours instead, and its gradient starts at the same #e11d48 as primary, so a
// new primary has to be changed in both places.
constexpr Theme theme{
    .bg = "#ffffff",
    .surface = "#f8fafc",
    .ink = "#0f172a",
    .muted = "#64748b",
    .line = "#e2e8f0",
    .primary = "#e11d48",
    .on_primary = "#ffffff",
    .soft = "#ffe4e6",
    .font = "Inter",
};

// The nav labels and the button text are repeated as match strings in links; a label renamed here
// needs the same change there.
const ShellContent shell{
    .brand = "Frontend Summit",
    .mark = "▲",
    .nav = {{.label = "Speakers"}, {.label = "Programme"}, {.label = "Venue"}},
    .button = "Get tickets",
    .footer_text = "© 2026 Frontend Summit · Toronto, May 14–15, 2027",
    .footer_links = {"Code of conduct", "Sponsors", "Contact"},
};

constexpr Heading welcome{
    .eyebrow = "MAY 14–15, 2027 · TORONTO",
    .title = "Frontend Summit",
    .text = "Two days of talks and workshops on the web platform, design systems and fast, accessible interfaces.",
};

constexpr Fact stats[] = {{"40", "speakers"}, {"2", "days"}, {"1,200", "attendees"}, {"3", "tracks"}};

// The four people here are constexpr so that their names can be read by the constexpr programme
// array. The role is shown on the home cards only; the speakers collection words it again in its
// meta text, so a new job title means two edits.
constexpr Person ines{.name = "Inès Marlow", .role = "Design systems, Northwind", .colors = tints::rose};
constexpr Person kenji{.name = "Kenji Aldous", .role = "Web standards, Globex", .colors = tints::indigo};
constexpr Person amara{.name = "Amara Quill", .role = "Accessibility, Initech", .colors = tints::green};
constexpr Person tomas{.name = "Tomás Rennick", .role = "Author of Tinderbox UI", .colors = tints::amber};

// One row of the schedule. The fields are views and own nothing, so the text behind them must
// outlive the entry; string literals do.
struct Talk {
    std::string_view time;
    std::string_view title;
    // Stays empty for entries that nobody presents, such as lunch.
    std::string_view speaker;
};

// Shown in array order, because add_programme walks it from start to end. The times are plain text
// and would sort wrongly as such ("13:00" comes before "9:00"), so a new entry must be put in its
// place by hand.
constexpr Talk programme[] = {
    {.time = "9:00", .title = "Doors open & coffee"},
    {.time = "9:30", .title = "The web in 2027", .speaker = kenji.name},
    {.time = "10:30", .title = "Design tokens that scale", .speaker = ines.name},
    {.time = "11:30", .title = "Accessible by default", .speaker = amara.name},
    {.time = "13:00", .title = "Lunch"},
    {.time = "14:00", .title = "Building a framework in a weekend", .speaker = tomas.name},
};

// The first four rows take name and colours from the constants above, which keeps them in step
// with the home cards. The last two people appear only here, so their details are written out in
// full.
const std::vector<ItemRow> speakers = {
    {.name = ines.name,
     .meta = "KEYNOTE · DESIGN LEAD, NORTHWIND",
     .colors = ines.colors,
     .text = "Design tokens that scale: one set of decisions, forty products."},
    {.name = kenji.name,
     .meta = "TALK · WEB STANDARDS, GLOBEX",
     .colors = kenji.colors,
     .text = "The web in 2027: what browsers now do that your libraries used to."},
    {.name = amara.name,
     .meta = "TALK · ACCESSIBILITY, INITECH",
     .colors = amara.colors,
     .text = "Accessible by default: components that are hard to use wrongly."},
    {.name = tomas.name,
     .meta = "WORKSHOP · AUTHOR, TINDERBOX UI",
     .colors = tomas.colors,
     .text = "Building a framework in a weekend, and why you should throw it away on Monday."},
    {.name = "Sunniva Oke",
     .meta = "TALK · ENGINEER, POLAR POST",
     .colors = tints::blue,
     .text = "Offline-first apps: what we learned shipping to the Arctic."},
    {.name = "Dev Halloran",
     .meta = "WORKSHOP · PERFORMANCE, HOOLI",
     .colors = tints::violet,
     .text = "Fast on a five-year-old phone: finding the second that matters."},
};

// The collection value doubles as the id under which add_event_pages creates the collection, so
// the page and its rows cannot drift apart.
constexpr ListPage speaker_list{
    .name = "Speakers",
    .heading = {.eyebrow = "SPEAKERS",
                .title = "Who's on stage",
                .text = "Thirty speakers over two days: talks, workshops and one long lunch."},
    .collection = "speakers",
    .picture_height = "220px",
};

const QuestionsPage faq{
    .name = "FAQ",
    .heading = {.eyebrow = "GOOD TO KNOW", .title = "Questions", .text = "About tickets, the venue and getting there."},
    .questions =
        {
            {.question = "Is there a student price?",
             .answer = "Yes, half the full price. Bring your student card when you pick up your badge."},
            {.question = "Will the talks be recorded?",
             .answer = "Every talk is online, with captions, two weeks later. Workshops stay in the room."},
            {.question = "Is the venue accessible?",
             .answer = "It is step-free throughout, with live captions on every stage and a quiet room on each floor."},
            {.question = "Can I transfer my ticket?",
             .answer = "Free of charge, up to the day before. Just send us the new name."},
        },
};

const FormPage registration{
    .name = "Register",
    .heading = {.eyebrow = "TICKETS",
                .title = "Save your seat",
                .text = "Tell us who you are and which days: we send the ticket and the invoice by email."},
    .form = "booking form",
    .fields = {"Your name", "Email", "Company", "Which days?", "Dietary needs (optional)"},
    .button = "Register",
    .details =
        {
            {.title = "WHEN", .text = "June 18–19, 2026"},
            {.title = "WHERE", .text = "Convention Centre, Vancouver"},
            {.title = "QUESTIONS", .text = "tickets@summit.example"},
        },
};

// Each match is a label from shell, and each href is a path that add_event_pages appends.
// "Programme" and "Venue" both lead to /faq, while the footer links have no row here.
const std::vector<RelabelRow> links = {
    {.match = "Speakers", .text = "Speakers", .href = "/speakers"},
    {.match = "Programme", .text = "FAQ", .href = "/faq"},
    {.match = "Venue", .text = "FAQ", .href = "/faq"},
    {.match = "Get tickets", .text = "Get tickets", .href = "/register"},
};

// Text colours are literals rather than theme names because the band paints its own gradient,
// which stays the same when the theme changes.
void add_hero(NodeBuilder root) {
    const auto hero = add_centered_band(root, "hero", "linear-gradient(135deg, #e11d48 0%, #7c3aed 100%)", 112, 24);
    add_scene(hero, "hero gem", "shape:gem", "200px", "170px").set_scene(ornament("#fff1f2", 35));
    add_pill(hero, "date badge", welcome.eyebrow)
        .set_font(14, 700)
        .set_color("#ffffff")
        .set_bg("rgba(255,255,255,.18)");
    add_hero_title(hero, welcome.title).set_font(84, 800).set_color("#ffffff").set_text_align("center");
    hero.add_text("hero text", welcome.text)
        .set_font_size(20)
        .set_color("#ffe4e6")
        .set_text_align("center")
        .set_max_width("680px");

    const auto buttons = hero.add_box("buttons").row(12);
    add_white_button(buttons, "primary button", "Get your ticket").set_color("#be123c");
    // Built with the same helper as the primary button, then turned into an outlined one:
    // transparent fill, white text and a white border at 60% opacity.
    add_white_button(buttons, "secondary button", "See the programme")
        .set_bg("transparent")
        .set_color("#ffffff")
        .set_border("1px solid rgba(255,255,255,.6)");
}

void add_stats(NodeBuilder root) {
    // Only the fields that matter here are named; the rest of the look keeps its default values.
    add_figures(add_section(root, "stats", no_bg, 56), stats,
                {.name = "stat", .number_name = "stat number", .number_size = 44, .gap = 2});
}

void add_speakers(NodeBuilder root) {
    const auto section = add_section(root, "speakers section", "$surface", 88);
    section_heading(section, {.eyebrow = "SPEAKERS", .title = "Learn from the people building the web"},
                    Alignment::Centered);

    const auto grid = section.add_box("speaker grid").grid(4, 24);
    // The braced list holds copies of the four constants, and the loop keeps it alive until the
    // last pass. Four cards fill the four grid columns exactly; a fifth would start a second row.
    for (const Person& speaker : {ines, kenji, amara, tomas}) {
        const auto card = grid.add_box("speaker card").column(8).set_component("SpeakerCard");
        add_card_picture(card, "speaker photo", "260px", 16).set_src(placeholder_picture("person", speaker.colors));
        add_card_title(card, "speaker name", speaker.name, 19);
        add_muted_text(card, "speaker role", speaker.role, 15);
    }
}

void add_programme(NodeBuilder root) {
    const auto section = add_section(root, "programme section", no_bg, 88).set_max_width("860px");
    section_heading(section, {.eyebrow = "DAY ONE", .title = "Programme"}, Alignment::Left);

    const auto schedule = section.add_box("schedule").column(0);
    for (const Talk& talk : programme) {
        const auto row = schedule.add_box("schedule row").row(24).set_padding(18, 0).set_component("ScheduleRow");
        // The fixed width makes the titles start at the same place in each row, although "9:00" is
        // narrower than "13:00". The title then fills what is left and pushes the speaker to the
        // far end.
        add_accent_text(row, "time", talk.time, 16, 700).set_width("80px");
        row.add_text("talk", talk.title).set_font(17, 600).set_color("$ink").set_width("fill");
        // Added even when the speaker is empty, so all rows have the same three children.
        add_muted_text(row, "speaker", talk.speaker, 15);
    }
}

void add_ticket_card(NodeBuilder root) {
    // Reads from the inside out: the section goes into the root, the panel into the section, and
    // card refers to the panel.
    const auto card = add_panel(add_section(root, "register section", "$surface", 88), "register card", 16, 40);
    card.set_bg("$bg").set_radius(20).set_shadow("md").set_width("520px").set_center();
    add_band_title(card, "register title", "Get your ticket").set_font(30, 800);
    add_muted_text(card, "register text", "Early-bird $299 until March 1.", 16);
    add_fields(card, {name_field, email_field});
    add_send_button(card, "register button", "Register");
}

}  // namespace

Site build_event_site() {
    Page home = band_page("Home");
    const auto root = root_node(home);
    add_hero(root);
    add_stats(root);
    add_speakers(root);
    add_programme(root);
    add_ticket_card(root);

    Site site = site_shell(shell.brand, theme, shell);
    // root is a handle into home, so all bands must be in place before this move and root must not
    // be used after it.
    append_page(site, "/", std::move(home));
    return site;
}

void add_event_pages(Site& site) {
    // The id comes from speaker_list, the same object that describes the page appended next.
    site.collections.push_back(item_collection(speaker_list.collection, "Speakers", speakers, "photo"));
    append_page(site, "/speakers", list_section(speaker_list));
    append_page(site, "/faq", questions_section(faq));
    append_page(site, "/register", form_section(registration));
    relabel_links(site, links);
}

}  // namespace quenro::gallery
