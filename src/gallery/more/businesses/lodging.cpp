/*
 * Holds the content of two lodging sites, one in English and one in Chinese, as constant data with
 * no page-building code. Both take their colours from one palette function and differ there only
 * in the font. build_more_site reads such an object, turns its collection into cards and rows, and
 * adds the fixed words for the site's language. Links are plain strings, so a menu or button
 * address has to equal a path that build_more_site adds, taken either from the same object or from
 * its own constants for the about and questions pages.
 */
#include <string_view>

#include "gallery/more/businesses.h"
#include "gallery/sections/shell.h"
#include "gallery/sections/tints.h"

namespace quenro::gallery::businesses {
namespace {

// The font is a parameter because the two sites need different scripts: Fraunces has Latin letters
// only, while Noto Serif SC covers simplified Chinese. Both callers pass string literals, which
// live as long as the program, so the view never outlasts its text. Pass a literal for a new site
// too; a view into a temporary string could end up dangling in a site object that lives until
// exit. The unnamed namespace keeps the function local, so other business files can have a palette
// function of the same name.
constexpr Theme sand_theme(std::string_view font) {
    // Eight colours are fixed and shared, so editing one hex value recolours both sites. The page
    // code refers to them by key: the points section is filled with $surface and its cards with
    // $bg, which is why those two must stay distinguishable, $soft fills the call to action, and
    // $ink colours the outlined buttons. Designated initialisers must follow the order in which
    // Theme declares its members, or the code does not compile.
    return {
        .bg = "#fffdf8",
        .surface = "#f6f1e7",
        .ink = "#2b2620",
        .muted = "#6e655a",
        .line = "#e8dfcf",
        .primary = "#b45309",
        .on_primary = "#ffffff",
        .soft = "#fbf0dc",
        .font = font,
    };
}

}  // namespace

// The four rooms form one collection with the id "rooms", shown as cards on the home page and on
// /rooms. Because detail is set, each card links to /room, which shows the chosen room; that page
// is reached from a card, so the menu has no entry for it. The booking address /stay is repeated
// in the shell, hero, detail and contact parts, so change them together. Prices are strings of
// bare digits such as "189", without a currency sign. The figure of seven rooms is written out
// separately in the footer, the hero text and the facts.
const MoreSiteContent hotel{
    .theme = sand_theme("Fraunces"),
    .shell =
        {
            .brand = "Seaside Inn",
            .mark = "☼",
            .nav = {{.label = "Home", .href = "/"},
                    {.label = "Rooms", .href = "/rooms"},
                    {.label = "About", .href = "/about"},
                    {.label = "Questions", .href = "/questions"}},
            .button = "Book a stay",
            .button_href = "/stay",
            .footer_text = "© 2026 Seaside Inn · 7 rooms by the sea",
        },
    .hero =
        {
            .heading = {.eyebrow = "A SMALL HOTEL BY THE SEA",
                        .title = "Wake up to the waves",
                        .text = "Seven rooms, a big breakfast and the beach across the road."},
            .button = {.label = "Book a stay", .href = "/stay"},
            .second_button = {.label = "See the rooms", .href = "/rooms"},
            .picture = "photo",
            .tint = Tint::Blue,
        },
    .points = {{.icon = "🌊",
                .title = "Across from the beach",
                .text = "Forty steps from our porch to the sand. Take a striped towel from the basket as you go."},
               {.icon = "🥐",
                .title = "Breakfast included",
                .text = "Served until half past ten, because nobody should set an alarm on holiday."},
               {.icon = "🚲",
                .title = "Bikes to borrow",
                .text = "The coast path is flat all the way to the lighthouse, and we'll pack you a picnic."}},
    .call_to_action = {.title = "A few days by the sea?", .text = "Tell us your dates and we'll keep a room for you."},
    .collection =
        {
            .id = "rooms",
            .page = {.label = "Rooms", .href = "/rooms"},
            .heading = {.eyebrow = "ROOMS", .title = "Our rooms", .text = "Prices per night, breakfast included."},
            .picture = "photo",
            .items =
                {{.name = "Sea room",
                  .meta = "2 GUESTS · SEA VIEW",
                  .price = "189",
                  .text = "A king bed facing the bay and a balcony just big enough for two. Leave the window open and "
                          "hear the tide.",
                  .tint = Tint::Blue},
                 {.name = "Garden room",
                  .meta = "2 GUESTS · GARDEN",
                  .price = "149",
                  .text = "Our quietest, on the ground floor, with French doors that open onto the lavender.",
                  .tint = Tint::Green},
                 {.name = "Family suite",
                  .meta = "4 GUESTS · SEA VIEW",
                  .price = "289",
                  .text = "A double for you, bunks next door for them, and a deep bath for rinsing off the day's sand.",
                  .tint = Tint::Amber},
                 {.name = "Attic room",
                  .meta = "2 GUESTS · SKYLIGHTS",
                  .price = "139",
                  .text = "Up the crooked stairs and under the beams, where you can count stars from your pillow.",
                  .tint = Tint::Violet}},
            .prices = true,
        },
    .detail =
        MoreDetail{
            .title = "Room",
            .path = "/room",
            .button = {.label = "Book this room", .href = "/stay"},
        },
    .contact =
        {
            .page = {.label = "Stay", .href = "/stay"},
            .heading = {.eyebrow = "BOOK",
                        .title = "Book a stay",
                        .text = "Tell us your dates: we reply within a few hours with prices."},
            .name = "booking form",
            .fields = {"Your name", "Email", "Arrival date", "Nights", "Guests", "Which room?"},
            .button = "Ask for these dates",
            .details = {{.title = "CHECK-IN", .text = "From 3pm"},
                        {.title = "CHECK-OUT", .text = "Until 11am"},
                        {.title = "WHERE", .text = "1 Shore Road"}},
        },
    .about =
        MoreStory{
            .title = "A family inn since 1971",
            .text = "Three generations have run the inn.",
            .parts = {{.title = "Breakfast",
                       .text = "Warm bread, eggs from the farm up the hill and marmalade made to our grandmother's "
                               "recipe. On fine mornings we carry the tables outside."},
                      {.title = "The coast",
                       .text = "Rock pools to the left, five kilometres of dunes to the right, and seals off the point "
                               "in autumn. The tide times are chalked up in the hall."}},
            .facts = {{.number = "7", .label = "rooms"},
                      {.number = "50+", .label = "years"},
                      {.number = "4.8★", .label = "from guests"}},
        },
    .questions = {{.question = "Is parking free?",
                   .answer =
                       "It is, in the gravel yard behind the inn. You may not need the car again until you leave."},
                  {.question = "Are dogs welcome?",
                   .answer = "Very. The Garden room suits them best, and there's a biscuit tin at reception."},
                  {.question = "Can I cancel?",
                   .answer = "Plans change. Let us know three days before you're due and there's nothing to pay."},
                  {.question = "Is there Wi-Fi?",
                   .answer = "In every room and out on the porch, though we won't mind if you forget to use it."}},
};

// Setting the language does two things: labels_of picks the Chinese fixed words, and empty_site
// sets the site's lang to "zh". Addresses and the collection id stay in English, as about_path and
// questions_path are the same for both languages. Team and film are left out, so there is no team
// page and the home page goes from the rooms straight to the call to action. No item has a video,
// so the detail page shows a picture tinted per room, amber for the family suite. With a picture
// kind and prices set, each row carries name, meta, text, price, was and image.
const MoreSiteContent zh_homestay{
    .language = Language::Chinese,
    .theme = sand_theme("Noto Serif SC"),
    .shell =
        {
            .brand = "海边小筑",
            .mark = "☼",
            .nav = {{.label = "首页", .href = "/"},
                    {.label = "房型", .href = "/rooms"},
                    {.label = "关于", .href = "/about"},
                    {.label = "常见问题", .href = "/questions"}},
            .button = "预订",
            .button_href = "/stay",
            .footer_text = "© 2026 海边小筑民宿 · 推窗见海",
        },
    .hero =
        {
            .heading = {.eyebrow = "海边民宿",
                        .title = "推开窗，就是大海",
                        .text = "七间客房，丰盛早餐，过马路就是沙滩。"},
            .button = {.label = "预订房间", .href = "/stay"},
            .second_button = {.label = "看看房间", .href = "/rooms"},
            .picture = "photo",
            .tint = Tint::Blue,
        },
    .points = {{.icon = "🌊", .title = "面朝大海", .text = "夜里枕着浪声睡，清早在露台等日出。"},
               {.icon = "🥐", .title = "含早餐", .text = "睡到自然醒也不急，粥一直温在灶上。"},
               {.icon = "🚲", .title = "免费单车", .text = "院里的车随便骑，沿海二十分钟到灯塔。"}},
    .call_to_action = {.title = "来海边住几天吧", .text = "告诉我们日期，给你留一间面朝大海的房间。"},
    .collection =
        {
            .id = "rooms",
            .page = {.label = "房型", .href = "/rooms"},
            .heading = {.eyebrow = "房型", .title = "我们的房间", .text = "价格为每晚，含早餐。"},
            .picture = "photo",
            .items = {{.name = "海景大床房",
                       .meta = "2 人 · 海景",
                       .price = "688",
                       .text = "床正对着海，窗边的浴缸留给黄昏。",
                       .tint = Tint::Blue},
                      {.name = "花园房",
                       .meta = "2 人 · 花园",
                       .price = "488",
                       .text = "一楼带个小院，三角梅下正好喝茶。",
                       .tint = Tint::Green},
                      {.name = "家庭套房",
                       .meta = "4 人 · 海景",
                       .price = "988",
                       .text = "两间卧室连着客厅，挖沙的小桶已经备好。",
                       .tint = Tint::Amber},
                      {.name = "阁楼房",
                       .meta = "2 人 · 天窗",
                       .price = "428",
                       .text = "斜顶木梁，天晴的晚上躺着就能数星星。",
                       .tint = Tint::Violet}},
            .prices = true,
        },
    .detail =
        MoreDetail{
            .title = "房间详情",
            .path = "/room",
            .button = {.label = "预订这间", .href = "/stay"},
        },
    .contact =
        {
            .page = {.label = "预订", .href = "/stay"},
            .heading = {.eyebrow = "预订", .title = "预订房间", .text = "告诉我们入住日期，我们几小时内回复。"},
            .name = "booking form",
            .fields = {"您的姓名", "电话", "入住日期", "住几晚", "几位客人", "想住哪间"},
            .button = "提交预订",
            .details = {{.title = "入住", .text = "下午 3 点以后"},
                        {.title = "退房", .text = "中午 12 点以前"},
                        {.title = "地址", .text = "海滨路 1 号"}},
        },
    .about =
        MoreStory{
            .title = "一家人经营的民宿",
            .text = "从 2010 年开始，我们在海边接待来自各地的客人。",
            .parts = {{.title = "早餐", .text = "妈妈每天赶早去码头，买到什么，海鲜粥里就有什么。"},
                      {.title = "周边", .text = "退潮时跟我们去赶海，傍晚再到渔村老街吃一碗鱼丸。"}},
            .facts = {{.number = "7", .label = "间客房"},
                      {.number = "15", .label = "年"},
                      {.number = "4.9★", .label = "住客评分"}},
        },
    .questions = {{.question = "可以免费停车吗？", .answer = "院门口有七个车位，住客免费，到了我们帮你搬行李。"},
                  {.question = "可以带宠物吗？", .answer = "带毛孩子请订花园房，有院子给它撒欢。"},
                  {.question = "可以取消吗？", .answer = "入住三天前取消全额退；遇上台风，当天也退。"},
                  {.question = "有无线网络吗？", .answer = "房间和露台都有，想对着海办公也没问题。"}},
};

}  // namespace quenro::gallery::businesses
