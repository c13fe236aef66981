#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/limits.h"
#include "app/names.h"
#include "app/notify.h"
#include "app/sites.h"
#include "base/text.h"
#include "db/entries.h"
#include "embedded/form_reply_page.h"
#include "features/visitors/visitors.h"
#include "json/writer.h"
#include "render/escape.h"

namespace quenro::visitors {
namespace {

// A hidden input that people leave empty and robots fill in.
constexpr std::string_view trap_field = "_hp";
// The address of the page that the form was sent from, which the site script adds. Browsers tell another origin only
// their own origin in `referer`.
constexpr std::string_view page_field = "_page";
constexpr size_t most_page_bytes = 2000;

// A long post counts as several, so that few of the longest fill the limit.
constexpr size_t bytes_per_post = 16 * 1024;

constexpr size_t most_fields = 40;
constexpr size_t most_name_chars = 60;
constexpr size_t most_value_chars = 4000;

bool is_spam(const TextPairs& posted) {
    return std::ranges::any_of(posted,
                               [](const auto& pair) { return pair.first == trap_field && !pair.second.empty(); });
}

bool is_own_field(std::string_view name) {
    return name == trap_field || name == page_field;
}

TextPairs fields_to_keep(const TextPairs& posted) {
    TextPairs kept;
    for (const auto& [name, value] : posted) {
        if (is_own_field(name)) continue;
        kept.emplace_back(first_chars(name, most_name_chars), first_chars(value, most_value_chars));
        if (kept.size() == most_fields) break;
    }
    return kept;
}

bool says_nothing(const TextPairs& fields) {
    return std::ranges::all_of(fields, [](const auto& pair) { return is_blank(pair.second); });
}

// The page that the form names, where it is a web address; else what the browser says.
std::string_view sending_page(const TextPairs& posted, const Headers& headers) {
    const auto named = std::ranges::find(posted, page_field, &TextPairs::value_type::first);
    if (named != posted.end()) {
        const std::string_view page = named->second;
        if (page.size() <= most_page_bytes && is_visible_ascii(page) && is_web_address(page)) return page;
    }
    return headers.get_visible("referer").value_or("");
}

// A site's forms count together, since the form's name is the client's to choose.
bool is_burst(AppState& state, const Request& request) {
    const auto weight = 1 + (request.body.size() / bytes_per_post);
    return too_many_tries(state, limits::form_posts, request.headers, request.path_text("site"), weight);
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

// What the visitor reads after sending, with a link back to the page.
struct FormReply {
    int status;
    std::string_view title;
    std::string_view mark;
    std::string_view words;
};

constexpr FormReply sent{.status = 200, .title = "Thank you", .mark = "✓", .words = "Thank you — it's been sent."};
constexpr FormReply blank{.status = 400,
                          .title = "Nothing sent",
                          .mark = "✗",
                          .words = "Nothing was sent: the form was empty. Please fill it in first."};
constexpr FormReply too_many{.status = 429,
                             .title = "Not sent",
                             .mark = "✗",
                             .words = "Too many messages have come from here; please try again later."};

Response form_reply(const FormReply& reply, std::string_view page) {
    const auto back = page.starts_with("http") ? escape_html(page) : "javascript:history.back()";
    auto html = std::string(trim_end(embedded::form_reply_page));
    for (const auto& [mark, text] : {std::pair{"{title}", reply.title}, std::pair{"{mark}", reply.mark},
                                     std::pair{"{words}", reply.words}, std::pair{"{back}", std::string_view(back)}}) {
        html = replace_all(html, mark, text);
    }
    return html_response(reply.status, std::move(html));
}

Reply post_form(AppState& state, const Request& request) {
    const auto posted = TRY(request.form_pairs());
    const auto& site = request.path_text("site");
    const auto& form = request.path_text("form");
    const auto found = owned_site_db(state, site);
    if (!found) return refuse_failed(found.error(), "couldn't find the site: ");
    const auto& db = *found;
    if (!db || !valid_id(form)) return Response{.status = 404};

    const auto page = sending_page(posted, request.headers);
    if (is_burst(state, request)) return form_reply(too_many, page);
    // A robot is thanked like anyone else, so that it learns nothing.
    if (is_spam(posted)) return form_reply(sent, page);
    const auto fields = fields_to_keep(posted);
    if (says_nothing(fields)) return form_reply(blank, page);

    const auto stored = insert_entry(*db, {.site = site, .form = form, .page = page, .fields = fields_json(fields)});
    if (!stored) return refuse_failed(stored.error(), "couldn't save: ");
    if (!*stored) return Response{.status = 404};

    notify_owner(state, site, [&] {
        // Only the notification's title: without it the notification still goes.
        return entry_notification(project_name(*db, site).value_or(std::nullopt).value_or(""), form, fields);
    });
    return form_reply(sent, page);
}

}  // namespace

void add_form_routes(Router& routes) {
    routes.from_any_page().taking_forms().post("/api/form/{site}/{form}", post_form);
}

}  // namespace quenro::visitors
