#include "features/cloud/pages.h"

#include <initializer_list>
#include <string>

#include "base/text.h"
#include "embedded/connect_page.h"
#include "embedded/lock_page.h"
#include "embedded/setup_code_field.h"
#include "embedded/start_anew_block.h"
#include "embedded/start_page.h"
#include "render/escape.h"

namespace quenro::cloud {
namespace {

struct Filling {
    std::string_view placeholder;
    std::string_view html;
};

// In order, so that one filling may bring the placeholders of later ones.
Response filled(std::string_view page, std::initializer_list<Filling> fillings) {
    std::string text(page);
    for (const auto& [placeholder, html] : fillings) text = replace_all(text, placeholder, html);
    return html_response(200, std::move(text));
}

}  // namespace

Response start_page(const Settings& settings, std::string_view mode) {
    return filled(embedded::start_page, {{"{cloud}", escape_html(settings.cloud_url)},
                                         {"{online_on}", mode == "online" ? " on" : ""},
                                         {"{offline_on}", mode == "offline" ? " on" : ""}});
}

Response connect_page(const Settings& settings) {
    const bool has_code = !settings.connect_code.empty();
    return filled(embedded::connect_page, {{"{fresh}", has_code ? embedded::start_anew_block : ""},
                                           {"{cloud}", escape_html(settings.cloud_url)},
                                           {"{code}", has_code ? embedded::setup_code_field : ""}});
}

Response lock_page(const Settings& settings) {
    return filled(embedded::lock_page, {{"{cloud}", escape_html(settings.cloud_url)}});
}

}  // namespace quenro::cloud
