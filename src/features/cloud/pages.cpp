/*
 * Turns embedded pages into responses by replacing placeholders in their text, one after another,
 * through one helper that also marks the response as framed only by its own origin. The start and
 * lock pages need little more than the cloud's address. The connect page first decides which of
 * its two forms leads, and takes the headings, the focus and the place of the start-anew block
 * from that. The pages depend on the settings and arguments alone, and no state is kept between
 * calls.
 */
#include "features/cloud/pages.h"

#include <initializer_list>
#include <string>

#include <fmt/format.h>

#include "app/reply.h"
#include "base/text.h"
#include "embedded/connect_page.h"
#include "embedded/lock_page.h"
#include "embedded/setup_code_field.h"
#include "embedded/start_anew_block.h"
#include "embedded/start_page.h"
#include "render/escape.h"

namespace quenro::cloud {
namespace {

// `html` goes into the page as it is, so text from the settings has to be escaped by the caller.
// The views may point into temporaries, such as what heading() returns, which live until the
// expression that calls filled() ends.
struct Filling {
    std::string_view placeholder;
    std::string_view html;
};

// In order, so that one filling may bring the placeholders of later ones.
Response filled(std::string_view page, std::initializer_list<Filling> fillings) {
    std::string text(page);
    for (const auto& [placeholder, html] : fillings) text = replace_all(text, placeholder, html);
    return framed_only_by_own_origin(html_response(200, std::move(text)));
}

struct Heading {
    int level;
    std::string_view english;
    std::string_view chinese;
};

std::string heading(const Heading& heading) {
    return fmt::format(R"(<h{0} data-zh="{2}">{1}</h{0}>)", heading.level, heading.english, heading.chinese);
}

// The connect page's two forms, the one that comes first as the page's heading.
struct FormOrder {
    Heading bring_sites;
    Heading start_anew;
};

constexpr FormOrder bring_sites_first{
    .bring_sites = {.level = 1, .english = "Bring your sites to this computer", .chinese = "把你的网站带到这台电脑"},
    .start_anew = {.level = 2, .english = "Or: start anew", .chinese = "或者：全新开始"},
};
constexpr FormOrder anew_first{
    .bring_sites = {.level = 2,
                    .english = "Or: bring your sites from {cloud}",
                    .chinese = "或者：从 {cloud} 搬来你的网站"},
    .start_anew = {.level = 1, .english = "Start this Quenro anew", .chinese = "全新开始使用这个 Quenro"},
};

}  // namespace

Response start_page(const Settings& settings, std::string_view mode) {
    return filled(embedded::start_page, {{"{cloud}", escape_html(settings.cloud_url)},
                                         {"{online_on}", mode == "online" ? " on" : ""},
                                         {"{offline_on}", mode == "offline" ? " on" : ""}});
}

Response connect_page(const Settings& settings) {
    const bool has_code = !settings.connect_code.empty();
    // The built-in address stands for a cloud that the operator didn't choose, which may have no service behind it.
    const bool anew_leads = has_code && settings.cloud_url == hosted_service_url;
    // Without a setup code both places for this block stay empty. With one, a single place gets
    // it: {lead} for the built-in cloud address, {fresh} for another.
    const auto fresh = has_code ? embedded::start_anew_block : "";
    const auto& order = anew_leads ? anew_first : bring_sites_first;
    // {cloud} has to come after {bring_heading}: with `anew_first` that heading itself contains
    // {cloud}, which the later filling replaces.
    return filled(embedded::connect_page, {{"{lead}", anew_leads ? fresh : ""},
                                           {"{fresh}", anew_leads ? "" : fresh},
                                           {"{bring_heading}", heading(order.bring_sites)},
                                           {"{anew_heading}", heading(order.start_anew)},
                                           {"{bring_focus}", anew_leads ? "" : " autofocus"},
                                           {"{anew_focus}", anew_leads ? " autofocus" : ""},
                                           {"{cloud}", escape_html(settings.cloud_url)},
                                           {"{code}", has_code ? embedded::setup_code_field : ""}});
}

Response lock_page(const Settings& settings) {
    return filled(embedded::lock_page, {{"{cloud}", escape_html(settings.cloud_url)}});
}

}  // namespace quenro::cloud
