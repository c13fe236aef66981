/*
 * Builds a complete four-page company site from constants. The tables at the top hold the wording;
 * the add_ functions each write one band into a page through a NodeBuilder, and the page functions
 * call them in the order in which the bands stand. build_zh_company_site then makes the shell and
 * appends the pages. The shell already carries its final addresses, so no relabelling step
 * follows, and its paths must agree with those given to append_page.
 */
#include "gallery/starters/zh_company.h"

#include <vector>

#include "gallery/placeholder_picture.h"
#include "gallery/sections/bands.h"
#include "gallery/sections/buttons.h"
#include "gallery/sections/cards.h"
#include "gallery/sections/figures.h"
#include "gallery/sections/forms.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/shell.h"
#include "gallery/sections/texts.h"
#include "gallery/sections/tints.h"
#include "model/builder.h"

namespace quenro::gallery {
namespace {

// The font is a raw string because the family names contain double quotes, which would otherwise
// need escaping.
constexpr Theme theme{
    .bg = "#ffffff",
    .surface = "#f5f8fc",
    .ink = "#0f1f3d",
    .muted = "#5b6b85",
    .line = "#e1e7f0",
    .primary = "#1d4ed8",
    .on_primary = "#ffffff",
    .soft = "#e8efff",
    .font = R"("PingFang SC", "Noto Sans SC", "Microsoft YaHei")",
};

// Each nav address has to equal a path in build_zh_company_site. Renaming /products there, for
// example, also means changing it here. The button and the product cards' links share /contact in
// the same way.
const ShellContent shell{
    .brand = "云杉科技",
    .mark = "◆",
    .nav = {{.label = "首页", .href = "/"},
            {.label = "产品服务", .href = "/products"},
            {.label = "关于我们", .href = "/about"},
            {.label = "联系我们", .href = "/contact"}},
    .button = "免费试用",
    .button_href = "/contact",
    .footer_text = "© 2026 云杉科技有限公司 版权所有",
    .footer_links = {"隐私政策", "用户协议", "加入我们"},
};

constexpr Heading welcome{
    .eyebrow = "企业数字化服务专家",
    .title = "让企业数字化更简单",
    .text = "从客户管理到财务协同，一套平台连接你的团队、流程和数据。十年行业经验，三千多家企业的共同选择。",
};

// Figures are text, not numbers, so that "10年+" and "7×24" can stand beside "99.9%". The first of
// each pair is the figure, the second its caption.
constexpr Fact stats[] = {{"10年+", "行业经验"}, {"3000+", "企业客户"}, {"99.9%", "服务可用性"}, {"7×24", "技术支持"}};

constexpr Heading advantages_heading{
    .eyebrow = "核心优势",
    .title = "为什么选择云杉",
    .text = "专注企业服务，帮你把复杂的事情做简单。",
};

constexpr Feature advantages[] = {
    {.icon = "⚡", .title = "快速上线", .text = "开箱即用，一周内完成部署，无需额外开发。"},
    {.icon = "🔒", .title = "安全可靠", .text = "银行级加密与多地备份，通过等保三级认证。"},
    {.icon = "🤝", .title = "贴心服务", .text = "专属客户成功经理，从上线到日常使用全程陪伴。"},
};

constexpr Heading products_heading{
    .eyebrow = "产品服务",
    .title = "一个平台，覆盖企业核心业务",
    .text = "按需选择模块，随业务增长灵活扩展。",
};

constexpr Feature products[] = {
    {.icon = "👥", .title = "客户管理 CRM", .text = "线索、商机、合同全流程管理，销售过程一目了然。"},
    {.icon = "💰", .title = "财务协同", .text = "发票、报销、对账自动化，月结从一周缩短到一天。"},
    {.icon = "📦", .title = "供应链", .text = "采购、库存、物流实时同步，缺货之前就能收到提醒。"},
    {.icon = "📈", .title = "数据分析", .text = "经营数据自动汇总成报表，每个决定都有据可依。"},
    {.icon = "🧩", .title = "开放平台", .text = "标准接口对接现有系统，数据不必再录第二遍。"},
    {.icon = "📱", .title = "移动办公", .text = "审批、查询、签到都在手机上完成，出差也不耽误。"},
};

constexpr Heading story{
    .eyebrow = "关于我们",
    .title = "十年专注，只为企业服务",
    .text =
        "云杉科技成立于 2016 "
        "年，总部位于杭州，在北京、上海、深圳设有分公司。我们相信，好的软件应该像空气一样自然：处处都在，却从不打扰。",
};

constexpr Person team[] = {
    {.name = "林远舟", .role = "创始人 & CEO", .colors = tints::blue},
    {.name = "苏念禾", .role = "首席技术官", .colors = tints::pink},
    {.name = "程屿川", .role = "产品副总裁", .colors = tints::green},
    {.name = "叶知夏", .role = "客户成功负责人", .colors = tints::amber},
};

// Borrows Feature for an icon and a line of text. The title stays unset, and contact_page reads
// only the other two fields, so a title added here would not show.
constexpr Feature contact_lines[] = {
    {.icon = "📞", .text = "400-800-0000"},
    {.icon = "✉️", .text = "hello@yunshan.example"},
    {.icon = "📍", .text = "杭州市云杉路 18 号 云杉大厦 9 层"},
};

// The name identifies the field, while the placeholder is the wording a visitor reads. Translating
// or rewording a placeholder leaves the name as it is.
const std::vector<FormField> contact_fields = {
    {.name = "name", .placeholder = "姓名"},
    {.name = "phone", .placeholder = "手机号码"},
    {.name = "company", .placeholder = "公司名称"},
    {.name = "need", .placeholder = "你的需求（选填）"},
};

void add_hero(NodeBuilder root) {
    // The section spans the band and carries its background, while the inner row sets copy and
    // scene side by side. hero_copy returns the builder for the text column, which is where
    // hero_buttons then puts the two buttons.
    const auto row = add_section(root, "hero", "$surface", 88).add_box("hero row").row(56);
    hero_buttons(hero_copy(row, welcome, 52), {.label = "预约演示", .href = "/contact"},
                 {.label = "了解产品", .href = "/products"});
    // The scene's colour is a literal that differs from the theme's primary, #1d4ed8, so a change
    // of palette leaves the knot as it is.
    add_scene(row, "hero 3d", "shape:knot", "fill", "440px")
        .set_scene({.color = "#2563eb", .spin = 12, .follow = true, .floating = true});
}

void add_advantages(NodeBuilder root) {
    const auto section = add_section(root, "advantages", no_bg, 72);
    section_heading(section, advantages_heading, Alignment::Centered);

    // Three advantages fill the three columns exactly; a fourth would begin a second row with two
    // gaps.
    const auto grid = section.add_box("advantage grid").grid(3, 24);
    for (const Feature& advantage : advantages) {
        add_feature_card(grid, "advantage", advantage, {.icon = 28, .title = 20});
    }
}

void add_testimonial(NodeBuilder root) {
    // The section itself is centred, which places the quote box, while the quote's own text
    // alignment centres the lines inside it. Both are needed once the quote wraps within its
    // 820px.
    const auto section = add_section(root, "testimonial", "$soft", 72).set_align("center");
    section.add_text("quote", "“上线云杉三个月，我们的订单处理时间缩短了一半，团队终于不用再加班对账了。”")
        .set_font(26, 600)
        .set_color("$ink")
        .set_line_height(1.6F)
        .set_text_align("center")
        .set_max_width("820px");
    add_muted_text(section, "quote person", "—— 周明岚，华东物流集团 运营总监", 16);
}

// The builder is a handle that writes into page, so the bands can take it by value and return
// nothing. It must not be used after the page it came from is gone.
Page home_page() {
    Page page = band_page("首页");
    const auto root = root_node(page);
    add_hero(root);
    add_figures(add_section(root, "stats", no_bg, 56), stats, {.name = "stat", .number_name = "stat number"});
    add_advantages(root);
    add_testimonial(root);
    return page;
}

Page products_page() {
    Page page = band_page("产品服务");
    const auto section = add_section(root_node(page), "products", no_bg, 88);
    section_heading(section, products_heading, Alignment::Centered);

    // Six products make two full rows of three.
    const auto grid = section.add_box("product grid").grid(3, 24);
    for (const Feature& product : products) {
        const auto card = add_feature_card(grid, "product", product, {.icon = 28, .title = 20});
        // add_feature_card returns the card it has made, so the link lands inside the card, after
        // its text. Every product leads to the contact page, as there are no pages for single
        // products.
        card.add_link("product link", "了解更多 →").set_href("/contact").set_font(15, 600).set_color("$primary");
    }
    return page;
}

void add_team(NodeBuilder root) {
    const auto section = add_section(root, "team", "$surface", 88);
    section_heading(section, {.title = "核心团队"}, Alignment::Centered);

    // One column for each of the four people; a change to the team table calls for a look at the
    // column count too.
    const auto grid = section.add_box("team grid").grid(4, 24);
    for (const Person& member : team) {
        const auto box = grid.add_box("member").column(8).set_align("center").set_component("Member");
        // Equal sides together with the pill radius make the portrait round; with unequal sides it
        // would become a capsule.
        box.add_image("member photo", "160px", "160px")
            .set_radius(pill_radius)
            .set_src(placeholder_picture("person", member.colors));
        add_card_title(box, "member name", member.name, 19);
        add_muted_text(box, "member role", member.role, 15);
    }
}

Page about_page() {
    Page page = band_page("关于我们");
    const auto row = add_section(root_node(page), "story", no_bg, 88).add_box("story row").row(56);
    const auto text = row.add_box("story text").column(18).set_width("fill");
    // The heading is taken apart by hand instead of going through section_heading, because here it
    // stands in the left column beside a picture, with its own title size and looser lines for the
    // long paragraph.
    add_eyebrow(text, story.eyebrow);
    add_page_title(text, "story title", story.title).set_font(42, 800);
    add_muted_text(text, "story paragraph", story.text, 17).set_line_height(1.8F);
    add_card_picture(row, "office photo", "380px", 20).set_src(placeholder_picture("photo", tints::blue));

    // Asks for the root again and gets a handle to the same page, so the team becomes a second
    // band below the story.
    add_team(root_node(page));
    return page;
}

Page contact_page() {
    Page page = band_page("联系我们");
    // The columns differ in height, and start alignment keeps their tops level. Both fill the
    // width, so they share the row.
    const auto row =
        add_section(root_node(page), "contact", no_bg, 88).add_box("contact row").row(56).set_align("start");

    const auto info = row.add_box("contact info").column(18).set_width("fill");
    add_page_title(info, "contact title", "联系我们").set_font(42, 800);
    add_muted_text(info, "contact text", "留下你的联系方式，我们的顾问会在一个工作日内与你联系。", 17);
    for (const Feature& entry : contact_lines) {
        const auto line = info.add_box("contact line").row(12).set_component("ContactLine");
        line.add_icon("contact icon", entry.icon).set_font_size(20);
        line.add_text("contact value", entry.text).set_font_size(17).set_color("$ink");
    }

    // The panel is the form's container: the fields and the send button must go into it, not into
    // the row, to belong to the same form.
    const auto form = add_panel(row, "contact form", 14, 32).set_radius(20).set_width("fill");
    add_fields(form, contact_fields);
    add_send_button(form, "submit", "提交");
    return page;
}

}  // namespace

Site build_zh_company_site() {
    Site site = site_shell(shell.brand, theme, shell);
    // The paths here are the other half of the shell's navigation, listed in the same order as its
    // links.
    append_page(site, "/", home_page());
    append_page(site, "/products", products_page());
    append_page(site, "/about", about_page());
    append_page(site, "/contact", contact_page());
    return site;
}

}  // namespace quenro::gallery
