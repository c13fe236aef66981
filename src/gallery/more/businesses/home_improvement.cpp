/*
 * Defines three complete sets of site content as namespace-scope constants: one renovation firm in
 * English and one smart-home installer in English and again in Chinese. Each constant is a single
 * nested designated initialiser, so the work here is filling in data, with one small helper
 * building the dark palette that both smart-home sites share. None of the three constants reads
 * another, so their relative order has no effect. Within an initialiser, order does matter: C++
 * requires designators to follow the declaration order of the members, and a member left out falls
 * back to its default. Paths such as "/team" are plain strings repeated between the navigation,
 * the buttons and the page entries, and they have to be changed together.
 */
#include <string_view>

#include "gallery/more/businesses.h"
#include "gallery/sections/shell.h"
#include "gallery/sections/tints.h"

namespace quenro::gallery::businesses {
namespace {

// Fixes eight colours and leaves only the font to the caller, because the two sites using this
// palette need different typefaces: "Inter" for the English text and "Noto Sans SC", which covers
// Simplified Chinese, for the other. An edit to a colour here therefore changes both sites at
// once. The background is near black and the ink near white, so bg, surface, ink and muted should
// be adjusted as a group to keep text readable. on_primary is dark because primary is a light
// blue. The parameter is a string_view, which owns no characters; both callers pass string
// literals, which live for the whole program.
constexpr Theme midnight_theme(std::string_view font) {
    return {
        .bg = "#0b1220",
        .surface = "#121b2e",
        .ink = "#eef2f8",
        .muted = "#93a1b8",
        .line = "#22304a",
        .primary = "#38bdf8",
        .on_primary = "#04121c",
        .soft = "#10263a",
        .font = font,
    };
}

}  // namespace

// The navigation and buttons tie this record together by path: "/work" appears in nav, in the
// hero's second button and in collection.page, while "/quote" appears in button_href, the hero's
// first button and contact.page. Renaming one means renaming all of its copies, since the compiler
// sees only unrelated strings. Unlike the smart-home records, this one sets no language, detail,
// about or prices, and its projects carry no price, so those members keep their defaults. The six
// projects use six different tints; a seventh would have to repeat one of these or bring in
// another. A const at namespace scope has internal linkage unless an earlier declaration makes it
// extern.
const MoreSiteContent builder{
    .theme = plain_theme({.primary = "#ea580c", .soft = "#fff3e8", .font = "Inter"}),
    .shell =
        {
            .brand = "Solid Build",
            .mark = "▲",
            .nav = {{.label = "Home", .href = "/"},
                    {.label = "Our work", .href = "/work"},
                    {.label = "Team", .href = "/team"},
                    {.label = "Questions", .href = "/questions"}},
            .button = "Get a quote",
            .button_href = "/quote",
            .footer_text = "© 2026 Solid Build Renovations · Licensed and insured",
        },
    .hero =
        {
            .heading = {.eyebrow = "RENOVATIONS · KITCHENS · BATHROOMS",
                        .title = "Renovations done right, on time",
                        .text = "One team from design to the last coat of paint, with a fixed price."},
            .button = {.label = "Get a free quote", .href = "/quote"},
            .second_button = {.label = "See our work", .href = "/work"},
            .picture = "photo",
            .tint = Tint::Orange,
        },
    .points = {{.icon = "📐",
                .title = "Design included",
                .text = "You'll see drawings and samples of the finished room before we lift a floorboard."},
               {.icon = "💯",
                .title = "Fixed price",
                .text = "The number on the quote is the number on the invoice, unless you ask for a change."},
               {.icon = "🧹",
                .title = "Tidy every day",
                .text = "Dust sheets go down at eight. Tools are packed and floors are swept by five."}},
    .call_to_action = {.title = "Got a project in mind?", .text = "We'll visit, measure and give you a fixed price."},
    .collection =
        {
            .id = "projects",
            .page = {.label = "Our work", .href = "/work"},
            .heading = {.eyebrow = "OUR WORK", .title = "Recent projects"},
            .picture = "photo",
            .items =
                {{.name = "Open kitchen",
                  .meta = "KITCHEN · 6 WEEKS",
                  .text = "We took out the dining room wall, put in a steel beam and built an island that seats five.",
                  .tint = Tint::Orange},
                 {.name = "Spa bathroom",
                  .meta = "BATHROOM · 3 WEEKS",
                  .text = "Out went the pink 1970s tub. In came a walk-in shower, a heated floor and a cedar bench.",
                  .tint = Tint::Blue},
                 {.name = "Basement suite",
                  .meta = "BASEMENT · 8 WEEKS",
                  .text = "Once damp storage, now a dry, soundproofed one-bedroom rental with its own front door.",
                  .tint = Tint::Amber},
                 {.name = "Back deck",
                  .meta = "OUTDOOR · 2 WEEKS",
                  .text = "Thirty square metres of decking on a steep lot, with wide steps down to the lawn.",
                  .tint = Tint::Green},
                 {.name = "Attic bedroom",
                  .meta = "LOFT · 5 WEEKS",
                  .text =
                      "A dormer gave the headroom and a new stair did the rest. The sisters no longer share a room.",
                  .tint = Tint::Violet},
                 {.name = "New windows",
                  .meta = "WHOLE HOUSE · 1 WEEK",
                  .text = "Fourteen draughty frames swapped for triple glazing. We kept the original trim.",
                  .tint = Tint::Pink}},
        },
    .team =
        MoreTeam{
            .page = {.label = "Team", .href = "/team"},
            .heading = {.title = "The crew", .text = "Our own carpenters, plumbers and electricians."},
            .people = {{.name = "Mike",
                        .role = "Founder & builder",
                        .words = "A carpenter for 25 years. Still prices every job himself."},
                       {.name = "Sara",
                        .role = "Designer",
                        .words = "Finds room for a pantry where you'd swear there was none."},
                       {.name = "Leo",
                        .role = "Site lead",
                        .words = "First on site, last to leave, and answers his phone."}},
        },
    .contact =
        {
            .page = {.label = "Quote", .href = "/quote"},
            .heading = {.eyebrow = "QUOTE",
                        .title = "Get a free quote",
                        .text = "Tell us about your project: we visit within a week."},
            .name = "quote form",
            .fields = {"Your name", "Phone", "Email", "What would you like done?", "Your budget (roughly)"},
            .button = "Ask for a quote",
            .details = {{.title = "AREA", .text = "All of the city and suburbs"},
                        {.title = "WARRANTY", .text = "5 years on all our work"}},
        },
    .questions =
        {{.question = "Do you do small jobs?",
          .answer = "Anything from about two days' work up. Save your odd jobs and we'll do the lot in one go."},
         {.question = "How long does a kitchen take?",
          .answer = "Four to six weeks. We don't tear out the old one until the new cabinets are in our shop."},
         {.question = "Do I need permits?",
          .answer = "If walls, pipes or wiring move, yes. We file the paperwork and meet the inspector."},
         {.question = "Can I live at home during work?",
          .answer = "Most people do. We seal off the work area and leave you with water and power every night."}},
};

// Here the collection is a priced list: prices is true and every item has a price, written as bare
// digits such as "4900" with no currency sign or separator, so a new item should follow the same
// form. Two paths differ by one letter: "/services" is the collection page, used by nav and the
// hero, while "/service" is the detail path. Long texts are split into adjacent literals that the
// compiler joins with nothing between them, so the space before each closing quote matters:
// without it, "installed " and "neatly" would become "installedneatly". language is not set, so it
// keeps its default.
const MoreSiteContent smarthome{
    .theme = midnight_theme("Inter"),
    .shell =
        {
            .brand = "Brightwire Smart Homes",
            .mark = "◈",
            .nav = {{.label = "Home", .href = "/"},
                    {.label = "Services", .href = "/services"},
                    {.label = "Team", .href = "/team"},
                    {.label = "Questions", .href = "/questions"}},
            .button = "Free home survey",
            .button_href = "/survey",
            .footer_text = "© 2026 Brightwire Smart Homes · Licensed low-voltage contractor · Insured",
        },
    .hero =
        {
            .heading = {.eyebrow = "SMART HOME · SECURITY · NETWORKING",
                        .title = "A home that just works",
                        .text = "Lights, heating, blinds, intercom, cameras and Wi-Fi, designed together, installed "
                                "neatly, controlled from one app. And we pick up the phone after it's done."},
            .button = {.label = "Book a free home survey", .href = "/survey"},
            .second_button = {.label = "What we install", .href = "/services"},
            .picture = "product",
            .tint = Tint::Blue,
        },
    .points =
        {{.icon = "🧠",
          .title = "One app for everything",
          .text = "Lights, climate, blinds, doors and cameras in one place, with scenes like “Good night”."},
         {.icon = "🔒",
          .title = "Private by design",
          .text = "Your home runs locally: it keeps working when the internet doesn't, and your video stays at home."},
         {.icon = "🛠",
          .title = "We look after it",
          .text = "Updates, a yearly check-up and a real person when something needs a tweak."}},
    .call_to_action = {.title = "Thinking about a smarter home?",
                       .text = "Start with a free visit: no obligation, and a written plan either way."},
    .collection =
        {
            .id = "services",
            .page = {.label = "Services", .href = "/services"},
            .heading = {.eyebrow = "WHAT WE DO",
                        .title = "What we install",
                        .text = "Every project starts with a free visit and a written plan."},
            .picture = "product",
            .items = {{.name = "Whole-home automation",
                       .meta = "LIGHTING · CLIMATE · SCENES",
                       .price = "4900",
                       .text = "Keypads that make sense, scenes for mornings and evenings, heating that learns your "
                               "week. Works with your voice assistant, and still works with a normal switch.",
                       .tint = Tint::Blue},
                      {.name = "Video intercom",
                       .meta = "DOOR STATIONS · APP",
                       .price = "1290",
                       .text = "See and talk to visitors at the gate or door from your phone, and open it for "
                               "deliveries. We fit Akuvox, Dahua and Hikvision door stations.",
                       .tint = Tint::Pink},
                      {.name = "Security cameras",
                       .meta = "4K · NIGHT VISION · LOCAL",
                       .price = "1850",
                       .text = "Sharp cameras around the house, recording to a box at home. Alerts for people and "
                               "cars, not leaves and cats.",
                       .tint = Tint::Amber},
                      {.name = "Wi-Fi & networking",
                       .meta = "MESH · WIRED · ROCK-SOLID",
                       .price = "890",
                       .text = "Strong Wi-Fi in every room and the garden, cables to the TV and the desk, and a "
                               "separate network for smart devices.",
                       .tint = Tint::Violet},
                      {.name = "Home cinema & audio",
                       .meta = "TV · SURROUND · MULTI-ROOM",
                       .price = "3200",
                       .text = "A screen and sound that feel like the cinema, and music in every room from one app.",
                       .tint = Tint::Orange},
                      {.name = "Motorised blinds",
                       .meta = "QUIET · ON A SCHEDULE",
                       .price = "690",
                       .text = "Blinds that open with the sunrise and close when it gets hot. Priced per window, wired "
                               "or battery.",
                       .tint = Tint::Green}},
            .prices = true,
        },
    .detail =
        MoreDetail{
            .title = "Service",
            .path = "/service",
            .button = {.label = "Book a free home survey", .href = "/survey"},
        },
    .team =
        MoreTeam{
            .page = {.label = "Team", .href = "/team"},
            .heading = {.title = "The people who'll be in your home",
                        .text = "Certified installers, all employed by us: no subcontractors."},
            .people = {{.name = "Daniel Wu",
                        .role = "Founder & system designer",
                        .words = "Fifteen years designing home systems, from apartments to estates."},
                       {.name = "Maria Lopez",
                        .role = "Lead installer",
                        .words = "Neat wiring, clean racks and labels on everything."},
                       {.name = "Kevin Osei",
                        .role = "Support",
                        .words = "Your first call after the install, weekdays 8 to 6."}},
        },
    .contact =
        {
            .page = {.label = "Survey", .href = "/survey"},
            .heading =
                {.eyebrow = "FREE HOME SURVEY",
                 .title = "Book a free home survey",
                 .text = "We visit, listen to how you live, and send a written plan with a fixed price within a week."},
            .name = "survey form",
            .fields = {"Your name", "Phone", "Email", "Address or area",
                       "What would you like? (lights, intercom, cameras, Wi-Fi…)",
                       "Building, renovating or living there?"},
            .button = "Book my survey",
            .details = {{.title = "AREA", .text = "The city and 50 km around it"},
                        {.title = "HOURS", .text = "Mon–Sat, 8am–6pm"},
                        {.title = "CALL", .text = "(555) 010-4700"}},
        },
    .about =
        MoreStory{
            .title = "Smart homes, done properly, since 2011",
            .text = "A team of eleven installers and designers, all in-house.",
            .parts = {{.title = "Plan first",
                       .text = "Every system is drawn before a single cable goes in, so you know exactly what you're "
                               "getting and what it costs."},
                      {.title = "Built to last",
                       .text = "Wired where it matters, labelled and documented: any good installer could look after "
                               "it, though we hope it'll be us."},
                      {.title = "Looked after",
                       .text = "A two-year warranty on everything, and a care plan with updates and a yearly visit."}},
            .facts = {{.number = "700+", .label = "homes"},
                      {.number = "11", .label = "installers"},
                      {.number = "4.9★", .label = "from clients"}},
        },
    .questions =
        {{.question = "Do I need to rewire my house?",
          .answer = "Not usually: most of it works with your existing wiring, and we add cables only where they make "
                    "things more reliable."},
         {.question = "What if the internet goes down?",
          .answer = "Everything keeps working at home; only control from outside waits for the internet."},
         {.question = "Can I start small?",
          .answer = "Yes: a video intercom or better Wi-Fi first, the rest later. We plan it so it all fits together."},
         {.question = "Which brands do you use?",
          .answer = "The ones we trust and can support for years; we'll explain the choices in your plan."},
         {.question = "Is there a warranty?", .answer = "Two years on parts and work, and care plans after that."},
         {.question = "Do you work on new builds?",
          .answer = "Yes, with your builder and electrician from the plans stage."}},
};

// Sets language explicitly and mirrors the structure of the English smart-home record: the same
// paths, collection id, pictures, contact name "survey form" and item tints in the same order,
// with only visible text translated. It is not a line-by-line copy, so edits can't be carried
// across blindly: prices are separate figures (the first item is "29800" here and "4900" there),
// the contact form has five fields instead of six because it asks for no email, and there are four
// questions instead of six. The text sits in ordinary narrow literals, so the compiler must read
// and encode them as UTF-8 for the characters to come out as UTF-8 bytes.
const MoreSiteContent zh_smarthome{
    .language = Language::Chinese,
    .theme = midnight_theme("Noto Sans SC"),
    .shell =
        {
            .brand = "智联家居",
            .mark = "◈",
            .nav = {{.label = "首页", .href = "/"},
                    {.label = "服务", .href = "/services"},
                    {.label = "团队", .href = "/team"},
                    {.label = "常见问题", .href = "/questions"}},
            .button = "免费上门勘测",
            .button_href = "/survey",
            .footer_text = "© 2026 智联家居 · 弱电工程 · 智能家居 · 安防监控",
        },
    .hero =
        {
            .heading = {.eyebrow = "智能家居 · 安防 · 网络",
                        .title = "让家更懂你",
                        .text = "灯光、空调、窗帘、可视对讲、监控和全屋 Wi-Fi 统一设计、规范施工，一个 App "
                                "全搞定。装好之后，有事随时找得到人。"},
            .button = {.label = "预约免费上门勘测", .href = "/survey"},
            .second_button = {.label = "看看我们做什么", .href = "/services"},
            .picture = "product",
            .tint = Tint::Blue,
        },
    .points = {{.icon = "🧠", .title = "一个 App 管全家", .text = "不同品牌的设备统一接入，说声“晚安”就关灯拉帘。"},
               {.icon = "🔒", .title = "本地运行，更安心", .text = "主机装在家里，断网照常用，录像不上传云端。"},
               {.icon = "🛠", .title = "装好还管", .text = "每年上门检修一次，想改场景，打个电话就行。"}},
    .call_to_action = {.title = "想让家更智能？", .text = "先预约一次免费上门勘测，不满意不收费。"},
    .collection =
        {
            .id = "services",
            .page = {.label = "服务", .href = "/services"},
            .heading = {.eyebrow = "服务项目",
                        .title = "我们安装什么",
                        .text = "每个项目都从免费上门勘测和书面方案开始。"},
            .picture = "product",
            .items = {{.name = "全屋智能",
                       .meta = "灯光 · 空调 · 场景",
                       .price = "29800",
                       .text = "按全家的作息设置回家、观影、起夜等场景。墙上保留实体开关，老人孩子都会用。",
                       .tint = Tint::Blue},
                      {.name = "可视对讲",
                       .meta = "门口机 · 手机接听",
                       .price = "4800",
                       .text = "门铃一响，手机就能看到是谁。人在公司，也能给家人开门、跟快递员说话。",
                       .tint = Tint::Pink},
                      {.name = "安防监控",
                       .meta = "4K · 夜视 · 本地存储",
                       .price = "6800",
                       .text = "门口和院子昼夜清晰，有人或车靠近才提醒，风吹树动不打扰。",
                       .tint = Tint::Amber},
                      {.name = "全屋网络",
                       .meta = "Mesh · 有线 · 稳定",
                       .price = "3800",
                       .text = "按户型测信号、定点位，从书房走到阳台，视频通话不掉线。",
                       .tint = Tint::Violet},
                      {.name = "家庭影院与背景音乐",
                       .meta = "影院 · 环绕声 · 多房间",
                       .price = "19800",
                       .text = "音箱藏进吊顶，现场逐一调音。客厅看大片，厨房听歌，互不干扰。",
                       .tint = Tint::Orange},
                      {.name = "电动窗帘",
                       .meta = "静音 · 定时",
                       .price = "1680",
                       .text = "早上缓缓拉开，西晒时自动合上。按窗计价，没留电源可选电池款。",
                       .tint = Tint::Green}},
            .prices = true,
        },
    .detail =
        MoreDetail{
            .title = "服务详情",
            .path = "/service",
            .button = {.label = "预约免费勘测", .href = "/survey"},
        },
    .team =
        MoreTeam{
            .page = {.label = "团队", .href = "/team"},
            .heading = {.title = "会到你家的人", .text = "持证工程师，全部是自己的员工，不外包。"},
            .people = {{.name = "吴工", .role = "创始人 · 系统设计", .words = "做弱电设计十五年，每套图纸都亲自审。"},
                       {.name = "刘工", .role = "施工负责人", .words = "线走得横平竖直，每一根都贴标签。"},
                       {.name = "小陈", .role = "售后服务", .words = "你家的配置他都记得，多数问题远程就能解决。"}},
        },
    .contact =
        {
            .page = {.label = "勘测", .href = "/survey"},
            .heading = {.eyebrow = "免费勘测",
                        .title = "预约免费上门勘测",
                        .text = "我们上门了解你的生活习惯，一周内给出书面方案和固定报价。"},
            .name = "survey form",
            .fields = {"您的姓名", "电话", "小区或地址", "想做哪些（灯光、对讲、监控、网络…）", "新房装修还是已入住？"},
            .button = "提交预约",
            .details = {{.title = "服务范围", .text = "市区及周边 50 公里"},
                        {.title = "工作时间", .text = "周一至周六 8:00–18:00"},
                        {.title = "电话", .text = "400-000-4700"}},
        },
    .about =
        MoreStory{
            .title = "用心做智能家居，十三年",
            .text = "十一位工程师和设计师，全部自有团队。",
            .parts = {{.title = "先设计后施工",
                       .text = "开工前先出点位图和设备清单，装在哪里、花多少钱，你签字确认了才动手。"},
                      {.title = "经久耐用",
                       .text = "能走线的地方不靠无线，设备只选耐用的。完工交付全套图纸，十年后检修也有据可查。"},
                      {.title = "长期售后",
                       .text = "入住一个月后回访，按实际习惯再调一遍。之后的升级和保养，还是原班人马。"}},
            .facts = {{.number = "700+", .label = "户家庭"},
                      {.number = "11", .label = "位工程师"},
                      {.number = "4.9★", .label = "客户评价"}},
        },
    .questions = {{.question = "需要重新布线吗？",
                   .answer = "已入住的房子一般不用，换开关、加网关即可；新房建议在水电进场前联系我们。"},
                  {.question = "断网了还能用吗？",
                   .answer = "能。开关、场景和定时都在本地执行，只有远程控制要等网络恢复。"},
                  {.question = "可以先装一部分吗？",
                   .answer = "可以，不少客户先做网络和灯光。方案会留好接口，以后加装不返工。"},
                  {.question = "保修多久？", .answer = "设备和施工整体保修两年，期满后可按年续保。"}},
};

}  // namespace quenro::gallery::businesses
