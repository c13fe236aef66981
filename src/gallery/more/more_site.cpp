/*
 * Builds a complete site from one MoreSiteContent: shell, data collections and pages. Text takes
 * two routes. Hero, points and story are written straight into page nodes, while items and people
 * become rows of a collection, and a single template card is repeated over them with {{key}}
 * placeholders. The two routes meet in the collection ids and field keys, which must be spelled
 * the same in the rows and in the cards. Optional content is tested in the same way wherever it
 * matters, so that fields, footer links and pages stay in step.
 */
#include "gallery/more/more_site.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "base/text.h"
#include "gallery/placeholder_picture.h"
#include "gallery/sections/bands.h"
#include "gallery/sections/buttons.h"
#include "gallery/sections/cards.h"
#include "gallery/sections/collections.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/standard_pages.h"
#include "gallery/sections/texts.h"
#include "model/builder.h"

namespace quenro::gallery {
namespace {

// Ties the repeated card in team_page to the collection made in add_collections; both must use the
// same id.
constexpr std::string_view team_id = "team";
// Fixed here because MoreStory has no address of its own. The menus in the business files write
// "/about" by hand, so a change here must be made there too.
constexpr std::string_view about_path = "/about";
constexpr std::string_view questions_path = "/questions";

// Captions of the collection's fields in one language. The keys, such as "meta", are not
// translated, so one set of {{meta}} placeholders serves both languages.
struct FieldLabels {
    std::string_view name;
    std::string_view meta;
    std::string_view price;
    // Caption of the field that goes with the price; add_collections gets it only when the
    // collection has prices.
    std::string_view was;
    std::string_view image;
    std::string_view text;
    std::string_view video;
};

// The words that come with the design, whatever the business.
struct Labels {
    std::string_view home;
    std::string_view about;
    std::string_view about_eyebrow;
    std::string_view questions;
    Heading questions_heading;
    std::string_view team;
    std::string_view search;
    std::string_view see_all;  // the collection's label follows
    std::string_view more;
    FieldLabels fields;
};

// A member left out of this list still compiles and gives an empty label, so a new entry in Labels
// needs a value here and in chinese. see_all ends in a space because the collection's label is
// appended directly: "See all " and "rooms" give "See all rooms →".
constexpr Labels english{
    .home = "Home",
    .about = "About",
    .about_eyebrow = "ABOUT",
    .questions = "Questions",
    .questions_heading = {.eyebrow = "QUESTIONS", .title = "What people ask"},
    .team = "Team",
    .search = "🔍 Search…",
    .see_all = "See all ",
    .more = "More →",
    .fields = {.name = "Name",
               .meta = "Above the name",
               .price = "Price",
               .was = "Compared at",
               .image = "Picture",
               .text = "Words",
               .video = "Video address"},
};

// see_all has no trailing space, since Chinese puts none between words.
constexpr Labels chinese{
    .home = "首页",
    .about = "关于",
    .about_eyebrow = "关于我们",
    .questions = "常见问题",
    .questions_heading = {.eyebrow = "常见问题", .title = "大家常问的"},
    .team = "团队",
    .search = "🔍 搜索…",
    .see_all = "全部",
    .more = "了解更多 →",
    .fields = {.name = "名称",
               .meta = "上方小字",
               .price = "价格",
               .was = "原价",
               .image = "图片",
               .text = "介绍",
               .video = "视频地址"},
};

// Any language other than Chinese gets the English words, so a third language needs its own
// branch. The result refers to a constant that lasts for the whole program, so callers may keep
// the reference.
const Labels& labels_of(const MoreSiteContent& content) {
    return content.language == Language::Chinese ? chinese : english;
}

// The picture kind belongs to the collection, not to an item, so either all items have a picture
// or none has. The field list, the rows and both item layouts ask this same question; if one
// decided differently, {{image}} would have no value behind it.
bool has_pictures(const MoreSiteContent& content) {
    return !content.collection.picture.empty();
}

// One item with a video is enough to give the whole collection a video field. An empty collection
// gives false.
bool has_videos(const MoreSiteContent& content) {
    return std::ranges::any_of(content.collection.items, [](const MoreItem& item) { return !item.video.empty(); });
}

// Decides which fields the collection has; collection_rows must fill the same keys under the same
// conditions. The hotel gets name, meta, price, was, image and text in that order, and a
// collection without prices, pictures or videos keeps name, meta and text.
std::vector<Field> collection_fields(const MoreSiteContent& content) {
    const FieldLabels& labels = labels_of(content).fields;

    std::vector<Field> fields = {new_field("name", labels.name, "text"), new_field("meta", labels.meta, "text")};
    if (content.collection.prices) {
        fields.push_back(new_field("price", labels.price, "price"));
        fields.push_back(new_field("was", labels.was, "was"));
    }
    if (has_pictures(content)) fields.push_back(new_field("image", labels.image, "image"));
    fields.push_back(new_field("text", labels.text, "long"));
    if (has_videos(content)) fields.push_back(new_field("video", labels.video, "link"));
    return fields;
}

// The items' values, under the keys of `collection_fields`.
std::vector<ItemValues> collection_rows(const MoreSiteContent& content) {
    const MoreCollection& collection = content.collection;
    const bool pictures = has_pictures(content);
    const bool videos = has_videos(content);

    std::vector<ItemValues> rows;
    for (const MoreItem& item : collection.items) {
        // The reference points into rows and holds only until the next emplace_back, so it must
        // not be kept beyond this turn of the loop.
        ItemValues& values =
            rows.emplace_back(item_values({{"name", item.name}, {"meta", item.meta}, {"text", item.text}}));
        // The earlier price starts out empty but its key is present, matching the "was" field that
        // comes with prices.
        if (collection.prices) values.insert({{"price", std::string(item.price)}, {"was", ""}});
        if (pictures) values["image"] = placeholder_picture(collection.picture, tint_colors(item.tint));
        // When only some items have a video, the others get an empty value, so all rows share the
        // same keys.
        if (videos) values["video"] = item.video;
    }
    return rows;
}

std::vector<ItemRow> tinted_people(const std::vector<MorePerson>& people) {
    std::vector<ItemRow> rows;
    rows.reserve(people.size());
    for (const MorePerson& person : people) {
        // Taken before the push, rows.size() is this person's position: 0 for the first, 1 for the
        // second. That number varies the blue picture from person to person.
        const PictureColors colors = tint_colors(Tint::Blue, rows.size());
        rows.push_back({.name = person.name, .meta = person.role, .colors = colors, .text = person.words});
    }
    return rows;
}

// Shared by the home page and the list page, so a change to the card shows on both. Only one card
// is built; set_repeat shows it once for each item of the collection, and the placeholders take
// that item's values.
void item_grid(NodeBuilder parent, const MoreSiteContent& content) {
    const MoreCollection& collection = content.collection;
    const auto grid = parent.add_box("item grid").grid(collection.columns, 22);
    const auto card = add_panel(grid, "item card", 10, 16).set_repeat(collection.id);
    // Stays empty without a detail page; the two places below that use it test content.detail
    // again, so the empty link is never given to a node.
    const std::string item_link = content.detail ? item_href(content.detail->path) : "";

    if (has_pictures(content)) add_card_picture(card, "item picture", "190px", 12).set_src("{{image}}");
    add_accent_text(card, "item meta", "{{meta}}", 13, 700);
    if (content.detail) {
        add_title_link(card, "item name", item_link, 19);
    } else {
        add_card_title(card, "item name", "{{name}}", 19);
    }
    if (collection.prices) price_line(card, 17);
    add_muted_text(card, "item words", "{{text}}", 15).set_line_height(1.55F);
    if (content.detail) {
        add_outlined_button(card, "item more", {.label = labels_of(content).more, .href = item_link})
            .set_padding(9, 14)
            .set_color("$ink");
    }
}

void add_hero(NodeBuilder root, const MoreHero& content) {
    const auto hero = add_section(root, "hero section", no_bg, 64).add_box("hero").row(56);

    // Filling the width lets the words take the room that the picture leaves in the row.
    const auto copy = hero.add_box("hero copy").column(20).set_width("fill");
    add_accent_text(copy, "eyebrow", content.heading.eyebrow, 14, 800);
    add_hero_title(copy, content.heading.title).set_font(52, 800).set_line_height(1.08F);
    add_muted_text(copy, "hero text", content.heading.text, 19).set_line_height(1.6F);
    hero_buttons(copy, content.button, content.second_button);

    add_card_picture(hero, "hero picture", "440px", 24)
        .set_src(placeholder_picture(content.picture, tint_colors(content.tint)));
}

// Points are written as real nodes, one card each, not as a repeated template, so they have no
// collection behind them. The grid has three columns: three points make one row, and a fourth
// would start a second.
void add_points(NodeBuilder root, const std::vector<MorePoint>& points) {
    const auto grid = add_section(root, "points section", "$surface", 56).add_box("points").grid(3, 22);
    for (const MorePoint& point : points) {
        // The section is filled with $surface, so the cards take $bg to stand out from it. They
        // share the component name "Point".
        const auto card = add_panel(grid, "point", 10, 24).set_bg("$bg").set_component("Point");
        card.add_text("point icon", point.icon).set_font_size(30);
        add_card_title(card, "point title", point.title, 19).set_font_weight(800);
        add_muted_text(card, "point text", point.text, 15).set_line_height(1.6F);
    }
}

void add_items(NodeBuilder root, const MoreSiteContent& content) {
    const Link& list = content.collection.page;
    const auto section = add_section(root, "items section", no_bg, 64);
    section_heading(section, content.collection.heading, Alignment::Centered);
    item_grid(section, content);

    // Lower-cased because the label now stands in mid-sentence: "Rooms" becomes "See all rooms →".
    const std::string label = fmt::format("{}{} →", labels_of(content).see_all, to_lower(list.label));
    add_outlined_button(section, "all items", {.label = label, .href = list.href})
        .set_padding(12, 22)
        .set_color("$ink")
        .set_center();
}

void add_film(NodeBuilder root, const Film& film) {
    const auto section = add_section(root, "film section", "$surface", 64);
    section_heading(section, {.title = film.title}, Alignment::Centered);
    add_video(section, "film", film.address, "540px").set_radius(18);
}

// The home page passes the hero's button, so both ends of the page lead to the same place with the
// same words.
void add_call_to_action(NodeBuilder root, const Passage& words, const Link& button) {
    const auto section = add_section(root, "cta section", "$soft", 64);
    section_heading(section, {.title = words.title, .text = words.text}, Alignment::Centered);

    const auto buttons = section.add_box("cta buttons").row(12).set_center();
    add_primary_button(buttons, "cta button", button.label).set_padding(14, 26).set_href(button.href);
}

// Each call adds its section to the root, so the order of calls is the order on the page. It also
// alternates the backgrounds: none for the hero and the items, $surface for the points and the
// film, $soft at the end.
Page home_page(const MoreSiteContent& content) {
    Page page = band_page(labels_of(content).home);
    const auto root = root_node(page);
    add_hero(root, content.hero);
    add_points(root, content.points);
    add_items(root, content);
    if (content.film) add_film(root, *content.film);
    add_call_to_action(root, content.call_to_action, content.hero.button);
    return page;
}

Page list_page(const MoreSiteContent& content) {
    const MoreCollection& collection = content.collection;
    Page page = inner_page(collection.page.label, collection.heading, 64);
    const auto section = add_section(root_node(page), "list section", no_bg, 48);
    // The search is given the same collection id that the grid below repeats over, so the two
    // belong together.
    add_list_search(section, labels_of(content).search, collection.id);
    item_grid(section, content);
    return page;
}

Page detail_page(const MoreDetail& detail, const MoreSiteContent& content) {
    const MoreCollection& collection = content.collection;
    Page page = band_page(detail.title);
    const auto box = add_section(root_node(page), "detail section", no_bg, 48).add_box("detail");
    // set_repeat binds the box to the collection as on the cards, and set_detail makes it the view
    // of a single item, the one whose card link was followed.
    box.row(48).set_align("start").set_repeat(collection.id).set_detail();

    // Videos win over pictures for the whole page: once one item has a video, the page of every
    // item uses the video node, and pictures appear on the cards only.
    if (has_videos(content)) {
        add_video(box, "detail video", "{{video}}", "380px").set_radius(18);
    } else if (has_pictures(content)) {
        add_card_picture(box, "detail picture", "440px", 20).set_src("{{image}}");
    }

    const auto words = box.add_box("detail words").column(16).set_width("fill");
    // Leads back to the list under its own label, for example "← Rooms" to /rooms.
    add_back_link(words, {.label = fmt::format("← {}", collection.page.label), .href = collection.page.href});
    add_accent_text(words, "detail meta", "{{meta}}", 14, 800);
    add_page_title(words, "detail title", "{{name}}").set_font(40, 800);
    if (collection.prices) price_line(words, 26);
    add_muted_text(words, "detail text", "{{text}}", 17).set_line_height(1.7F);
    add_primary_button(words, "detail button", detail.button.label).set_padding(14, 24).set_href(detail.button.href);
    return page;
}

// The placeholders follow the rows of tinted_people, where meta holds the person's role and text
// their words. The heading's eyebrow is not carried over.
Page team_page(const MoreTeam& team) {
    Page page = inner_page(team.page.label, {.title = team.heading.title, .text = team.heading.text}, 64);
    const auto grid = add_section(root_node(page), "team section", no_bg, 48).add_box("team grid").grid(3, 24);

    const auto card = grid.add_box("person card").column(10).set_align("center").set_repeat(team_id);
    card.add_image("person picture", "200px", "200px").set_radius(pill_radius).set_src("{{image}}");
    add_card_title(card, "person name", "{{name}}", 20).set_text_align("center");
    add_accent_text(card, "person role", "{{meta}}", 14, 700).set_text_align("center");
    add_muted_text(card, "person words", "{{text}}", 15).set_line_height(1.6F).set_text_align("center");
    return page;
}

Page form_page(const MoreForm& form) {
    return form_section({
        .name = form.page.label,
        .heading = form.heading,
        .form = form.name,
        .fields = form.fields,
        .button = form.button,
        .details = form.details,
    });
}

Page about_page(const MoreStory& story, const MoreSiteContent& content) {
    const Labels& labels = labels_of(content);
    return story_sections({
        .name = labels.about,
        .heading = {.eyebrow = labels.about_eyebrow, .title = story.title, .text = story.text},
        .parts = story.parts,
        .facts = story.facts,
        .colors = tint_colors(content.hero.tint, 1),
    });
}

Page questions_page(const MoreSiteContent& content) {
    const Labels& labels = labels_of(content);
    return questions_section(
        {.name = labels.questions, .heading = labels.questions_heading, .questions = content.questions});
}

// What the footer lists: every page but the home page and the page of one item.
std::vector<Link> page_links(const MoreSiteContent& content) {
    // The tests for team, about and questions mirror those in build_more_site. Change both
    // together, or the footer links to a page that was never added. The hotel gets /rooms, /stay,
    // /about and /questions.
    std::vector<Link> links = {content.collection.page};
    if (content.team) links.push_back(content.team->page);
    links.push_back(content.contact.page);
    if (content.about) links.push_back({.label = labels_of(content).about, .href = about_path});
    if (!content.questions.empty()) links.push_back({.label = labels_of(content).questions, .href = questions_path});
    return links;
}

Site empty_site(const MoreSiteContent& content) {
    Site site = linked_shell(content.theme, content.shell, page_links(content));
    // Other languages keep the lang that linked_shell gave the site.
    if (content.language == Language::Chinese) site.lang = "zh";
    return site;
}

void add_collections(Site& site, const MoreSiteContent& content) {
    const MoreCollection& collection = content.collection;
    // Fields and rows are made by separate functions, which agree because both ask the same
    // content the same questions.
    site.collections.push_back(
        make_collection(collection.id, collection.page.label, collection_fields(content), collection_rows(content)));
    if (content.team) {
        site.collections.push_back(
            item_collection(team_id, labels_of(content).team, tinted_people(content.team->people), "person"));
    }
}

}  // namespace

// The addresses come from the content, apart from the home, about and questions paths, and nothing
// here checks them for duplicates, so the list, detail, team and form pages each need a path of
// their own. The hotel, with no team, ends up with six pages.
Site build_more_site(const MoreSiteContent& content) {
    Site site = empty_site(content);
    add_collections(site, content);

    append_page(site, "/", home_page(content));
    append_page(site, content.collection.page.href, list_page(content));
    if (content.detail) append_page(site, content.detail->path, detail_page(*content.detail, content));
    if (content.team) append_page(site, content.team->page.href, team_page(*content.team));
    append_page(site, content.contact.page.href, form_page(content.contact));
    if (content.about) append_page(site, about_path, about_page(*content.about, content));
    if (!content.questions.empty()) append_page(site, questions_path, questions_page(content));
    return site;
}

}  // namespace quenro::gallery
