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

constexpr std::string_view team_id = "team";
constexpr std::string_view about_path = "/about";
constexpr std::string_view questions_path = "/questions";

struct FieldLabels {
    std::string_view name;
    std::string_view meta;
    std::string_view price;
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

const Labels& labels_of(const MoreSiteSpec& spec) {
    return spec.zh ? chinese : english;
}

bool has_pictures(const MoreSiteSpec& spec) {
    return !spec.item_picture.empty();
}

bool has_videos(const MoreSiteSpec& spec) {
    return std::ranges::any_of(spec.items, [](const MoreItem& item) { return !item.video.empty(); });
}

std::vector<Field> collection_fields(const MoreSiteSpec& spec) {
    const FieldLabels& labels = labels_of(spec).fields;

    std::vector<Field> fields = {new_field("name", labels.name, "text"), new_field("meta", labels.meta, "text")};
    if (spec.prices) {
        fields.push_back(new_field("price", labels.price, "price"));
        fields.push_back(new_field("was", labels.was, "was"));
    }
    if (has_pictures(spec)) fields.push_back(new_field("image", labels.image, "image"));
    fields.push_back(new_field("text", labels.text, "long"));
    if (has_videos(spec)) fields.push_back(new_field("video", labels.video, "link"));
    return fields;
}

// The items' values, in the order of `collection_fields`.
std::vector<ItemValues> collection_rows(const MoreSiteSpec& spec) {
    std::vector<ItemValues> rows;
    for (const MoreItem& item : spec.items) {
        ItemValues& values = rows.emplace_back();
        values.emplace_back(item.name);
        values.emplace_back(item.meta);
        if (spec.prices) values.insert(values.end(), {std::string(item.price), ""});
        if (has_pictures(spec)) values.push_back(placeholder_picture(spec.item_picture, tint_colors(item.tint)));
        values.emplace_back(item.text);
        if (has_videos(spec)) values.emplace_back(item.video);
    }
    return rows;
}

std::vector<ItemRow> tinted_people(const std::vector<MorePerson>& people) {
    std::vector<ItemRow> rows;
    rows.reserve(people.size());
    for (const MorePerson& person : people) {
        const PictureColors colors = tint_colors(Tint::Blue, rows.size());
        rows.push_back({.name = person.name, .meta = person.role, .colors = colors, .text = person.words});
    }
    return rows;
}

Heading collection_heading(const MoreSiteSpec& spec) {
    return {.eyebrow = spec.collection_eyebrow, .title = spec.collection_title, .text = spec.collection_text};
}

void item_grid(NodeBuilder parent, const MoreSiteSpec& spec) {
    const auto grid = parent.add_box("item grid").grid(spec.columns, 22);
    const auto card = add_panel(grid, "item card", 10, 16).set_repeat(spec.collection_id);
    const std::string item_link = item_href(spec.detail_path);

    if (has_pictures(spec)) add_card_picture(card, "item picture", "190px", 12).set_src("{{image}}");
    add_accent_text(card, "item meta", "{{meta}}", 13, 700);
    if (spec.detail_title) {
        add_title_link(card, "item name", item_link, 19);
    } else {
        add_card_title(card, "item name", "{{name}}", 19);
    }
    if (spec.prices) price_line(card, 17);
    add_muted_text(card, "item words", "{{text}}", 15).set_line_height(1.55F);
    if (spec.detail_title) {
        add_outlined_button(card, "item more", {.label = labels_of(spec).more, .href = item_link})
            .set_padding(9, 14)
            .set_color("$ink");
    }
}

void add_hero(NodeBuilder root, const MoreSiteSpec& spec) {
    const auto hero = add_section(root, "hero section", no_bg, 64).add_box("hero").row(56);

    const auto copy = hero.add_box("hero copy").column(20).set_width("fill");
    add_accent_text(copy, "eyebrow", spec.hero_eyebrow, 14, 800);
    add_hero_title(copy, spec.hero_title).set_font(52, 800).set_line_height(1.08F);
    add_muted_text(copy, "hero text", spec.hero_text, 19).set_line_height(1.6F);
    hero_buttons(copy, {.label = spec.hero_button, .href = spec.hero_link},
                 {.label = spec.hero_second_button, .href = spec.hero_second_link});

    add_card_picture(hero, "hero picture", "440px", 24)
        .set_src(placeholder_picture(spec.hero_picture, tint_colors(spec.tint)));
}

void add_points(NodeBuilder root, const MoreSiteSpec& spec) {
    const auto grid = add_section(root, "points section", "$surface", 56).add_box("points").grid(3, 22);
    for (const MorePoint& point : spec.points) {
        const auto card = add_panel(grid, "point", 10, 24).set_bg("$bg").set_component("Point");
        card.add_text("point icon", point.icon).set_font_size(30);
        add_card_title(card, "point title", point.title, 19).set_font_weight(800);
        add_muted_text(card, "point text", point.text, 15).set_line_height(1.6F);
    }
}

void add_items(NodeBuilder root, const MoreSiteSpec& spec) {
    const auto section = add_section(root, "items section", no_bg, 64);
    section_heading(section, collection_heading(spec), Alignment::Centered);
    item_grid(section, spec);

    const std::string label = fmt::format("{}{} →", labels_of(spec).see_all, to_lower(spec.collection_label));
    add_outlined_button(section, "all items", {.label = label, .href = spec.collection_path})
        .set_padding(12, 22)
        .set_color("$ink")
        .set_center();
}

void add_film(NodeBuilder root, std::string_view title, std::string_view address) {
    const auto section = add_section(root, "film section", "$surface", 64);
    section_heading(section, {.title = title}, Alignment::Centered);
    add_video(section, "film", address, "540px").set_radius(18);
}

void add_call_to_action(NodeBuilder root, const MoreSiteSpec& spec) {
    const auto section = add_section(root, "cta section", "$soft", 64);
    section_heading(section, {.title = spec.cta_title, .text = spec.cta_text}, Alignment::Centered);

    const auto buttons = section.add_box("cta buttons").row(12).set_center();
    add_primary_button(buttons, "cta button", spec.hero_button).set_padding(14, 26).set_href(spec.hero_link);
}

Page home_page(const MoreSiteSpec& spec) {
    Page page = band_page(labels_of(spec).home);
    const auto root = root_node(page);
    add_hero(root, spec);
    add_points(root, spec);
    add_items(root, spec);
    if (spec.film_title) add_film(root, *spec.film_title, spec.film_src);
    add_call_to_action(root, spec);
    return page;
}

Page list_page(const MoreSiteSpec& spec) {
    Page page = inner_page(spec.collection_label, collection_heading(spec), 64);
    const auto section = add_section(root_node(page), "list section", no_bg, 48);
    add_list_search(section, labels_of(spec).search, spec.collection_id);
    item_grid(section, spec);
    return page;
}

Page detail_page(std::string_view title, const MoreSiteSpec& spec) {
    Page page = band_page(title);
    const auto detail = add_section(root_node(page), "detail section", no_bg, 48).add_box("detail");
    detail.row(48).set_align("start").set_repeat(spec.collection_id).set_detail();

    if (has_videos(spec)) {
        add_video(detail, "detail video", "{{video}}", "380px").set_radius(18);
    } else if (has_pictures(spec)) {
        add_card_picture(detail, "detail picture", "440px", 20).set_src("{{image}}");
    }

    const auto words = detail.add_box("detail words").column(16).set_width("fill");
    add_back_link(words, {.label = fmt::format("← {}", spec.collection_label), .href = spec.collection_path});
    add_accent_text(words, "detail meta", "{{meta}}", 14, 800);
    add_page_title(words, "detail title", "{{name}}").set_font(40, 800);
    if (spec.prices) price_line(words, 26);
    add_muted_text(words, "detail text", "{{text}}", 17).set_line_height(1.7F);
    add_primary_button(words, "detail button", spec.detail_button).set_padding(14, 24).set_href(spec.detail_link);
    return page;
}

Page team_page(std::string_view title, const MoreSiteSpec& spec) {
    Page page = inner_page(title, {.title = spec.team_title, .text = spec.team_text}, 64);
    const auto grid = add_section(root_node(page), "team section", no_bg, 48).add_box("team grid").grid(3, 24);

    const auto card = grid.add_box("person card").column(10).set_align("center").set_repeat(team_id);
    card.add_image("person picture", "200px", "200px").set_radius(pill_radius).set_src("{{image}}");
    add_card_title(card, "person name", "{{name}}", 20).set_text_align("center");
    add_accent_text(card, "person role", "{{meta}}", 14, 700).set_text_align("center");
    add_muted_text(card, "person words", "{{text}}", 15).set_line_height(1.6F).set_text_align("center");
    return page;
}

Page form_page(const MoreSiteSpec& spec) {
    return form_section({
        .name = spec.contact_label,
        .heading = {.eyebrow = spec.form_eyebrow, .title = spec.form_title, .text = spec.form_text},
        .form = spec.form_name,
        .fields = spec.form_fields,
        .button = spec.form_button,
        .details = spec.form_details,
    });
}

Page about_page(std::string_view title, const MoreSiteSpec& spec) {
    const Labels& labels = labels_of(spec);
    return story_sections({
        .name = labels.about,
        .heading = {.eyebrow = labels.about_eyebrow, .title = title, .text = spec.about_text},
        .parts = spec.about_parts,
        .facts = spec.about_facts,
        .colors = tint_colors(spec.tint, 1),
    });
}

Page questions_page(const MoreSiteSpec& spec) {
    const Labels& labels = labels_of(spec);
    return questions_section(
        {.name = labels.questions, .heading = labels.questions_heading, .questions = spec.questions});
}

// What the footer lists: every page but the home page and the page of one item.
std::vector<Link> page_links(const MoreSiteSpec& spec) {
    std::vector<Link> links = {{.label = spec.collection_label, .href = spec.collection_path}};
    if (spec.team_label) links.push_back({.label = *spec.team_label, .href = spec.team_path});
    links.push_back({.label = spec.contact_label, .href = spec.contact_path});
    if (spec.about_title) links.push_back({.label = labels_of(spec).about, .href = about_path});
    if (!spec.questions.empty()) links.push_back({.label = labels_of(spec).questions, .href = questions_path});
    return links;
}

Site empty_site(const MoreSiteSpec& spec) {
    const ShellSpec shell{
        .brand = spec.brand,
        .mark = spec.logo_mark,
        .nav = spec.nav,
        .button = spec.header_button,
        .button_href = spec.header_link,
        .footer_text = spec.copyright,
    };

    Site site = linked_shell(spec.theme, shell, page_links(spec));
    if (spec.zh) site.lang = "zh";
    return site;
}

void add_collections(Site& site, const MoreSiteSpec& spec) {
    site.collections.push_back(
        make_collection(spec.collection_id, spec.collection_label, collection_fields(spec), collection_rows(spec)));
    if (spec.team_label) {
        site.collections.push_back(item_collection(team_id, labels_of(spec).team, tinted_people(spec.team), "person"));
    }
}

}  // namespace

Site build_more_site(const MoreSiteSpec& spec) {
    Site site = empty_site(spec);
    add_collections(site, spec);

    append_page(site, "/", home_page(spec));
    append_page(site, spec.collection_path, list_page(spec));
    if (spec.detail_title) append_page(site, spec.detail_path, detail_page(*spec.detail_title, spec));
    if (spec.team_label) append_page(site, spec.team_path, team_page(*spec.team_label, spec));
    append_page(site, spec.contact_path, form_page(spec));
    if (spec.about_title) append_page(site, about_path, about_page(*spec.about_title, spec));
    if (!spec.questions.empty()) append_page(site, questions_path, questions_page(spec));
    return site;
}

}  // namespace quenro::gallery
