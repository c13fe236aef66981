#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/names.h"
#include "app/notify.h"
#include "app/sites.h"
#include "base/text.h"
#include "db/entries.h"
#include "embedded/thank_you_page.h"
#include "features/visitors/visitors.h"
#include "json/writer.h"
#include "render/escape.h"

namespace quenro::visitors {
namespace {

// A hidden input that people leave empty and robots fill in.
constexpr std::string_view trap_field = "_hp";

constexpr size_t most_fields = 40;
constexpr size_t most_name_chars = 60;
constexpr size_t most_value_chars = 4000;

bool is_spam(const TextPairs& posted) {
    return std::ranges::any_of(posted,
                               [](const auto& pair) { return pair.first == trap_field && !pair.second.empty(); });
}

TextPairs fields_to_keep(const TextPairs& posted) {
    TextPairs kept;
    for (const auto& [name, value] : posted) {
        if (name == trap_field) continue;
        kept.emplace_back(first_chars(name, most_name_chars), first_chars(value, most_value_chars));
        if (kept.size() == most_fields) break;
    }
    return kept;
}

std::string fields_json(const TextPairs& fields) {
    json::Array pairs;
    for (const auto& [name, value] : fields) pairs.emplace_back(json::Array{name, value});
    return json::write(std::move(pairs));
}

std::string reply_address(const TextPairs& fields) {
    for (const auto& [name, value] : fields) {
        if (name.contains("email") && looks_like_email(value)) return std::string(trim(value));
    }
    return "";
}

Notification entry_notification(std::string_view site_name, std::string_view form, const TextPairs& fields) {
    std::string lines;
    for (const auto& [name, value] : fields) append(lines, name, ": ", value, "\n");
    return {.title = fmt::format("New {} message - {}", form, site_name),
            .text = lines + "\n(Kept in Manage → Forms.)",
            .reply_to = reply_address(fields)};
}

Response thank_you(std::string_view page) {
    const auto back = page.starts_with("http") ? escape_html(page) : "javascript:history.back()";
    return html_response(200, replace_all(trim_end(embedded::thank_you_page), "{back}", back));
}

Reply post_form(AppState& state, const Request& request) {
    const auto posted = TRY(request.form_pairs());
    const auto& site = request.path_text("site");
    const auto& form = request.path_text("form");
    const auto db = owned_site_db(state, site);
    if (!db || !valid_id(form)) return Response{.status = 404};

    const auto page = request.headers.get_visible("referer").value_or("");
    const auto fields = fields_to_keep(posted);
    // A robot is thanked like anyone else, so that it learns nothing.
    if (is_spam(posted) || fields.empty()) return thank_you(page);

    const auto stored = insert_entry(*db, {.site = site, .form = form, .page = page, .fields = fields_json(fields)});
    if (!stored) return refuse(500, "couldn't save: " + stored.error().message);
    if (!*stored) return Response{.status = 404};

    notify_owner(state, site, [&] { return entry_notification(project_name(*db, site).value_or(""), form, fields); });
    return thank_you(page);
}

}  // namespace

void add_form_routes(Router& routes) {
    routes.from_any_page().taking_forms().post("/api/form/{site}/{form}", post_form);
}

}  // namespace quenro::visitors
