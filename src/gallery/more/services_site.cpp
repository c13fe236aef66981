/*
 * Builds a trade's site by merging two sources: the texts of the trade itself and the wording that
 * trades of one language share. The language picks the wording, both are laid out as one
 * MoreSiteContent, and build_more_site turns that into pages. The film, the detail page and the
 * About page are left unset, which keeps the site to its five pages.
 */
#include "gallery/more/services_site.h"

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "gallery/sections/tints.h"

namespace quenro::gallery {
namespace {

// The nav, the hero's second button and the collection's page all use this constant, so a change
// here moves the page and its links together.
constexpr std::string_view services_path = "/services";
constexpr std::string_view team_path = "/team";
constexpr std::string_view booking_path = "/book";

// What every trade says in the same words.
struct Wording {
    std::string_view font;
    std::string_view credentials;  // ends the footer's line
    std::string_view home;
    std::string_view services;
    std::string_view team;
    std::string_view questions;
    std::string_view book;
    std::string_view book_a_visit;
    std::string_view see_prices;
    Heading services_heading;
    Passage team_heading;
    std::string_view form_eyebrow;
    std::string_view form_text;
    std::vector<std::string_view> form_fields;
    std::string_view form_button;
    // Only a label: the trade's own area goes under it, as its number goes under the phone label.
    std::string_view area;
    std::string_view phone;
    // The form's third detail for every trade in the language, so it must hold for all of them.
    Passage emergencies;
};

// Not constexpr, since form_fields is a vector that allocates. It is filled at program start, so
// build_services_site must not run from another file's static initialiser, which could come first.
const Wording english{
    .font = "Inter",
    .credentials = "Licensed & insured",
    .home = "Home",
    .services = "Services",
    .team = "Team",
    .questions = "Questions",
    .book = "Book",
    .book_a_visit = "Book a visit",
    .see_prices = "Services & prices",
    .services_heading = {.eyebrow = "SERVICES",
                         .title = "Services and prices",
                         .text = "Prices are “from”: we quote on the spot before any work starts."},
    .team_heading = {.title = "Our team", .text = "Qualified, insured and our own staff."},
    .form_eyebrow = "BOOK",
    .form_text = "Leave your number: we call back to confirm a time.",
    .form_fields = {"Your name", "Phone", "Address", "What needs doing?", "When suits you?"},
    .form_button = "Book my visit",
    .area = "AREA",
    .phone = "CALL",
    .emergencies = {.title = "EMERGENCIES", .text = "24/7"},
};

// The initialisers must keep the order of the struct's fields, and one left out still compiles and
// leaves an empty text. A field added to Wording needs a value both here and in the English set.
const Wording chinese{
    .font = "Noto Sans SC",
    .credentials = "持证上岗 · 有保险",
    .home = "首页",
    .services = "服务",
    .team = "师傅",
    .questions = "常见问题",
    .book = "预约",
    .book_a_visit = "预约上门",
    .see_prices = "服务与价格",
    .services_heading = {.eyebrow = "服务", .title = "服务与价格", .text = "价格为起步价，上门后先报价，同意再施工。"},
    .team_heading = {.title = "我们的师傅", .text = "全部持证，自己的员工。"},
    .form_eyebrow = "预约",
    .form_text = "留下电话，我们尽快回电确认时间。",
    .form_fields = {"您的姓名", "电话", "地址", "什么问题？", "希望的时间"},
    .form_button = "提交预约",
    .area = "服务范围",
    .phone = "电话",
    .emergencies = {.title = "急修", .text = "24 小时"},
};

}  // namespace

Site build_services_site(const ServiceTrade& trade) {
    // Any language but Chinese gets the English wording, while the content below still carries the
    // trade's own language.
    const Wording& words = trade.language == Language::Chinese ? chinese : english;
    // MoreSiteContent borrows its texts, so this string has to live until build_more_site returns.
    // In English, a brand "Pipes" makes the line end in "Pipes · Licensed & insured".
    const std::string copyright = fmt::format("© 2026 {} · {}", trade.brand, words.credentials);

    // The form's name stays English in both languages because it must end in " form" to post. The
    // nav lists the Questions page in any case, but that page exists only for a non-empty list, so
    // a trade needs at least one question. With no detail page, the service cards link nowhere.
    return build_more_site({
        .language = trade.language,
        .theme = plain_theme({.primary = trade.primary, .soft = trade.soft, .font = words.font}),
        .shell =
            {
                .brand = trade.brand,
                .mark = trade.logo_mark,
                .nav = {{.label = words.home, .href = "/"},
                        {.label = words.services, .href = services_path},
                        {.label = words.team, .href = team_path},
                        {.label = words.questions, .href = "/questions"}},
                .button = words.book,
                .button_href = booking_path,
                .footer_text = copyright,
            },
        .hero =
            {
                .heading = trade.hero,
                .button = {.label = words.book_a_visit, .href = booking_path},
                .second_button = {.label = words.see_prices, .href = services_path},
                .picture = "product",
                .tint = Tint::Blue,
            },
        .points = trade.points,
        .call_to_action = trade.call_to_action,
        .collection =
            {
                .id = "services",
                .page = {.label = words.services, .href = services_path},
                .heading = words.services_heading,
                .items = trade.services,
                .prices = true,
            },
        .team =
            MoreTeam{
                .page = {.label = words.team, .href = team_path},
                .heading = words.team_heading,
                .people = trade.people,
            },
        .contact =
            {
                .page = {.label = words.book_a_visit, .href = booking_path},
                .heading = {.eyebrow = words.form_eyebrow, .title = words.book_a_visit, .text = words.form_text},
                .name = "booking form",
                .fields = words.form_fields,
                .button = words.form_button,
                .details = {{.title = words.area, .text = trade.area},
                            {.title = words.phone, .text = trade.phone},
                            words.emergencies},
            },
        .questions = trade.questions,
    });
}

}  // namespace quenro::gallery
