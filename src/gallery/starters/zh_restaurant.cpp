/*
 * Builds a restaurant site in two stages. build_zh_restaurant_site makes the shell and a home page
 * and attaches English to their nodes by looking up each node's Chinese text in a table.
 * add_zh_restaurant_pages can then add the dish collection and three further pages, and gives
 * header labels their addresses. The Chinese strings therefore serve twice as keys, for
 * translation and for relabelling, and a reworded text must be changed in those tables as well.
 */
#include "gallery/starters/zh_restaurant.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "gallery/placeholder_picture.h"
#include "gallery/sections/bands.h"
#include "gallery/sections/buttons.h"
#include "gallery/sections/collections.h"
#include "gallery/sections/forms.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/shell.h"
#include "gallery/sections/standard_pages.h"
#include "gallery/sections/tints.h"
#include "gallery/starters/restaurant_bands.h"
#include "model/builder.h"

namespace quenro::gallery {
namespace {

constexpr Theme theme{
    .bg = "#fffdf8",
    .surface = "#f9f0e3",
    .ink = "#2b1d16",
    .muted = "#7d6a5c",
    .line = "#eadfcf",
    .primary = "#b91c1c",
    .on_primary = "#ffffff",
    .soft = "#fee2e2",
    .font = R"("Songti SC", "Noto Serif SC", STSong, serif)",
};

// The links and the button have no addresses yet. The links table supplies them for three of these
// labels when add_zh_restaurant_pages runs.
const ShellContent shell{
    .brand = "福满楼",
    .mark = "福",
    .nav = {{.label = "招牌菜"}, {.label = "菜单"}, {.label = "门店"}},
    .button = "立即订座",
    .footer_text = "© 2026 福满楼 · 营业时间 11:00–14:00 / 17:00–22:00",
    .footer_links = {"大众点评", "微信公众号", "外卖"},
};

constexpr RestaurantHero hero{
    .heading = {.eyebrow = "三十年老字号 · 粤菜与淮扬菜",
                .title = "一桌好菜，一家团圆",
                .text = "选用当季食材，坚持传统手艺。家宴、商务宴请、生日寿宴，福满楼为你用心准备每一道菜。"},
    .primary = {.label = "立即订座"},
    .secondary = {.label = "查看菜单"},
    .pad_y = 80,
    .title_size = 56,
    .picture_height = "460px",
    .picture_radius = 240,
    .colors = {"#fecaca", "#f87171", "#7f1d1d"},
};

// Shared by the signature band and the dishes collection, so the duck has the same picture colours
// on the home page and on the menu page.
constexpr PictureColors roast_duck{.from = "#fed7aa", .to = "#fb923c", .shape = "#7c2d12"};

const DishBand signature{
    .name = "signature",
    .heading = {.eyebrow = "招牌菜", .title = "主厨推荐"},
    .pad_y = 80,
    .picture_size = "220px",
    .price_size = 18,
    .dishes =
        {
            {.name = "北京烤鸭", .text = "果木明炉烤制，皮脆肉嫩", .price = "¥188", .colors = roast_duck},
            {.name = "东坡肉", .text = "慢火四小时，肥而不腻", .price = "¥88", .colors = tints::red},
            {.name = "清蒸石斑",
             .text = "每日鲜活，原汁原味",
             .price = "¥268",
             .colors = {"#e0f2fe", "#7dd3fc", "#075985"}},
        },
};

// Name and price are all that add_short_menu reads, so the dishes leave their text and colours
// unset. Two courses match the two columns of its grid.
const MenuGroup short_menu[] = {
    {.title = "热菜",
     .dishes =
         {
             {.name = "宫保鸡丁", .price = "¥48"},
             {.name = "松鼠鳜鱼", .price = "¥128"},
             {.name = "蟹粉狮子头", .price = "¥68"},
             {.name = "干炒牛河", .price = "¥42"},
         }},
    {.title = "点心 · 甜品",
     .dishes =
         {
             {.name = "虾饺皇", .price = "¥36"},
             {.name = "流沙包", .price = "¥28"},
             {.name = "杨枝甘露", .price = "¥32"},
             {.name = "桂花糖藕", .price = "¥26"},
         }},
};

// A named constant because the same string is both shown in the booking band and used as a key in
// translations. Editing it here keeps the key in step, but the English beside it has to be edited
// by hand.
constexpr std::string_view booking_text = "包间请提前一天预订 · 订座电话 021-5555 0188 · 上海市桂花里 88 号";

const std::vector<FormField> booking_fields = {
    {.name = "name", .placeholder = "姓名"},
    {.name = "phone", .placeholder = "电话"},
    {.name = "people", .placeholder = "人数"},
};

// One row of the lookup table: the exact text of a node and what it reads in English.
struct Translation {
    std::string_view chinese;
    std::string_view english;
};

// Keys must equal a node's whole text, punctuation included; "菜单" does not match "查看菜单", which has
// its own row. One row serves every node with that text, so "招牌菜" covers both the navigation link
// and the signature band's eyebrow. If a key appeared twice, the first row would win.
constexpr Translation translations[] = {
    {"招牌菜", "Signature"},
    {"菜单", "Menu"},
    {"门店", "Visit"},
    {"立即订座", "Book a table"},
    {"© 2026 福满楼 · 营业时间 11:00–14:00 / 17:00–22:00", "© 2026 Fu Man Lou · Open 11:00–14:00 / 17:00–22:00"},
    {"大众点评", "Reviews"},
    {"微信公众号", "WeChat"},
    {"外卖", "Delivery"},
    {"福满楼", "Fu Man Lou"},
    {"三十年老字号 · 粤菜与淮扬菜", "THIRTY YEARS · CANTONESE & HUAIYANG"},
    {"一桌好菜，一家团圆", "Good food brings the family together"},
    {"选用当季食材，坚持传统手艺。家宴、商务宴请、生日寿宴，福满楼为你用心准备每一道菜。",
     "Seasonal ingredients and traditional craft. Family dinners, business banquets and birthdays — every dish made "
     "with care."},
    {"查看菜单", "See the menu"},
    {"主厨推荐", "Chef's choice"},
    {"北京烤鸭", "Peking duck"},
    {"果木明炉烤制，皮脆肉嫩", "Roasted over fruitwood, crisp skin"},
    {"东坡肉", "Dongpo pork"},
    {"慢火四小时，肥而不腻", "Braised slowly for four hours"},
    {"清蒸石斑", "Steamed grouper"},
    {"每日鲜活，原汁原味", "Fresh every day, simply steamed"},
    {"精选菜品", "From our kitchen"},
    {"热菜", "Hot dishes"},
    {"点心 · 甜品", "Dim sum · Desserts"},
    {"宫保鸡丁", "Kung pao chicken"},
    {"松鼠鳜鱼", "Squirrel-shaped mandarin fish"},
    {"蟹粉狮子头", "Crab meat lion's head"},
    {"干炒牛河", "Dry-fried beef ho fun"},
    {"虾饺皇", "Har gow"},
    {"流沙包", "Custard buns"},
    {"杨枝甘露", "Mango pomelo sago"},
    {"桂花糖藕", "Osmanthus lotus root"},
    {"预订座位", "Book a table"},
    {booking_text, "Please book private rooms a day ahead · Call 021-5555 0188 · 88 Guihua Lane, Shanghai"},
    {"姓名", "Name"},
    {"电话", "Phone"},
    {"人数", "Guests"},
    {"提交预订", "Send"},
};

// These rows feed the menu page only. The home page has its own tables, signature and short_menu,
// so a dish that appears in both places is edited in both.
const std::vector<ItemRow> dishes = {
    {.name = "北京烤鸭",
     .meta = "招牌 · ¥268",
     .colors = roast_duck,
     .text = "果木明炉烤制，皮脆肉嫩，配荷叶饼、葱丝和甜面酱。"},
    {.name = "松鼠鳜鱼",
     .meta = "苏帮菜 · ¥198",
     .colors = tints::orange,
     .text = "鲜活鳜鱼去骨改刀，炸至金黄，趁热浇上糖醋汁。"},
    {.name = "蟹粉豆腐",
     .meta = "时令 · ¥128",
     .colors = tints::amber,
     .text = "当天手拆的蟹黄蟹肉，与嫩豆腐小火同烩，最宜拌饭。"},
    {.name = "清炒河虾仁",
     .meta = "经典 · ¥158",
     .colors = tints::rose,
     .text = "河虾现剥，薄浆滑炒，清甜弹牙，佐一碟香醋。"},
    {.name = "东坡肉",
     .meta = "经典 · ¥88",
     .colors = tints::red,
     .text = "五花肉加黄酒、冰糖慢炖四小时，入口即化，肥而不腻。"},
    {.name = "桂花糖藕",
     .meta = "甜品 · ¥38",
     .colors = tints::pink,
     .text = "藕孔灌满糯米，红糖焖透，淋上自酿的桂花蜜。"},
};

// The collection name is used again when add_zh_restaurant_pages creates the collection, which
// ties the page to its rows.
constexpr ListPage menu{
    .name = "菜单",
    .heading = {.eyebrow = "MENU", .title = "全部菜品", .text = "每日限量供应，部分时令菜品以当天为准。"},
    .collection = "dishes",
    .picture_height = "200px",
};

const StoryPage about{
    .name = "关于我们",
    .heading = {.eyebrow = "ABOUT",
                .title = "三十年的老味道",
                .text = "从一间小饭馆开始，我们只做一件事：把家常菜做到最好。"},
    .parts =
        {
            {.title = "选材", .text = "每天清晨亲自去市场挑选，不时不食，河鲜海鲜从不过夜。"},
            {.title = "手艺", .text = "高汤每日现吊，点心每笼现包，师傅传下来的工序一道也不省。"},
            {.title = "待客", .text = "记得老客人的口味，也照顾老人和孩子，让每一桌都像回家吃饭。"},
        },
    .facts = {{"1994", "创立"}, {"30年", "主厨经验"}, {"12", "间包间"}},
    .colors = tints::orange,
};

const FormPage booking{
    .name = "订座",
    .heading = {.eyebrow = "RESERVATION", .title = "在线订座", .text = "包间请提前一天预订，我们会电话与您确认。"},
    .form = "booking form",
    .fields = {"您的姓名", "手机号码", "日期和时间", "人数", "备注（包间、忌口等）"},
    .button = "提交订座",
    .details =
        {
            {.title = "营业时间", .text = "每天 11:00–14:00，17:00–22:00"},
            {.title = "订座电话", .text = "021-5555 0188"},
            {.title = "地址", .text = "上海市桂花里 88 号"},
        },
};

// Matches are the shell's own labels and must follow any change there. "门店" changes its wording to
// "关于我们", while the other two keep theirs and only gain an address. "招牌菜" has no row.
const std::vector<RelabelRow> links = {
    {.match = "菜单", .text = "菜单", .href = "/menu"},
    {.match = "门店", .text = "关于我们", .href = "/about"},
    {.match = "立即订座", .text = "立即订座", .href = "/book"},
};

void add_short_menu(NodeBuilder root) {
    const auto section = add_section(root, "menu", no_bg, 80);
    section_heading(section, {.eyebrow = "菜单", .title = "精选菜品"}, Alignment::Centered);

    const auto columns = section.add_box("menu columns").grid(2, 48);
    for (const MenuGroup& course : short_menu) {
        // add_menu_group returns the group's builder, and the dishes are added to that, so they
        // stay under their own course title.
        const auto group = add_menu_group(columns, course.title);
        for (const Dish& dish : course.dishes) {
            // Justifying "between" pushes the name and the price to opposite ends of the row,
            // which lines the prices up along the right edge.
            const auto item = group.add_box("menu item").row(12).set_justify("between").set_padding(12, 0);
            item.add_text("menu item name", dish.name).set_font_size(18);
            item.add_text("menu item price", dish.price).set_font(18, 700);
        }
    }
}

void add_booking(NodeBuilder root) {
    const auto section = add_section(root, "booking", "$primary", 72).set_align("center");
    // White is written out because the band's background is the primary colour. The button below
    // reverses the pair, with primary text on white.
    section.add_heading("booking title", "预订座位", 2).set_font(36, 800).set_color("#ffffff");
    section.add_text("booking text", booking_text).set_font_size(16).set_color("#fee2e2").set_text_align("center");

    // Three fields and a button share at most 640px; wrapping lets them move to a new line when
    // they don't fit.
    const auto form = section.add_box("booking form").row(10).set_width("640px").set_wrap();
    add_fields(form, booking_fields);
    add_white_button(form, "book", "提交预订").set_padding(11, 22).set_color("$primary");
}

// Adds the English beside the Chinese and leaves node.text untouched. A node without a row, such
// as the price "¥48", is skipped and gets no English entry.
void add_english(Page& page) {
    for (auto& [id, node] : page.nodes) {
        const auto* found = std::ranges::find(translations, node.text, &Translation::chinese);
        // A failed search returns the end of the array, so this test has to come before found is
        // read.
        if (found != std::ranges::end(translations)) node.i18n["en"] = found->english;
    }
}

}  // namespace

// The bands follow the order of these calls, and root writes straight into home.
Site build_zh_restaurant_site() {
    Page home = band_page("首页");
    const auto root = root_node(home);
    add_restaurant_hero(root, hero);
    add_dish_band(root, signature);
    add_short_menu(root);
    add_booking(root);

    Site site = site_shell(shell.brand, theme, shell);
    // The same code is the key that add_english writes in i18n, so the two must change together.
    site.langs = {"en"};
    // The layout and the home page hold separate nodes, so each needs its own pass. The home page
    // has to be translated before it is moved into the site; after the move, neither home nor root
    // may be used.
    add_english(site.layout);
    add_english(home);
    append_page(site, "/", std::move(home));
    return site;
}

// Expects the site that build_zh_restaurant_site returns, since the links are matched by that
// shell's labels. Calling it twice would append the collection and the pages twice.
void add_zh_restaurant_pages(Site& site) {
    site.collections.push_back(item_collection(menu.collection, "菜单", dishes, "food"));
    append_page(site, "/menu", list_section(menu));
    append_page(site, "/about", story_sections(about));
    append_page(site, "/book", form_section(booking));
    // Follows the three append_page calls, whose paths /menu, /about and /book are the ones the
    // table points to.
    relabel_links(site, links);
}

}  // namespace quenro::gallery
