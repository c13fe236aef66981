/*
 * Lets an admin read and change the server's settings: the front page, the sign-up mode and code,
 * and the project limits of single accounts. A change is first read and checked as a whole into a
 * map of new values, then stored in one transaction, so a refused field leaves the settings as
 * they were. If the front page has moved, both sites concerned are rewritten afterwards. The reply
 * shows the settings as they then stand.
 */
#include <map>
#include <optional>
#include <string>

#include "app/access.h"
#include "app/data_folder.h"
#include "app/request_body.h"
#include "app/server_config.h"
#include "base/number.h"
#include "base/text.h"
#include "db/settings.h"
#include "features/hosting/hosting.h"
#include "features/projects/projects.h"

namespace quenro::hosting {
namespace {

// From a setting's key to its new value, or to nothing for one that goes.
using Changes = std::map<std::string, std::optional<std::string>>;

DbResult<json::Value> current_config(AppState& state) {
    json::Object own_limits;
    for (const auto& [user_id, value] : settings_of_accounts(state.core_db, max_projects_prefix)) {
        // A stored limit that isn't a whole number is left out, as if the account had none of its
        // own.
        if (const auto limit = parse_integer(value)) own_limits.set(std::to_string(user_id), *limit);
    }

    const auto signup = TRY(signup_settings(state));
    return json::Object{
        {"home", TRY(front_page_address(state))},
        {"signup", signup.mode},
        {"signup_code", signup.code},
        {"max_projects", std::move(own_limits)},
    };
}

Checked<std::string> read_home(const AppState& state, const json::Value& given) {
    const auto address = given.as_string();
    if (!address) return error_reply(400, "The front page is a site's address, or empty for none.");

    const auto folder = site_dir(state.settings, *address);
    // Being published is judged by the file on disk: "anna/bakery" is accepted only if its folder
    // holds an index.html.
    const bool is_published = folder && is_file(*folder / "index.html");
    if (!address->empty() && !is_published) return error_reply(400, "Publish the site first.");
    return std::string(*address);
}

// One unknown account or bad limit refuses the whole set.
Checked<Changes> read_project_limits(AppState& state, const json::Value& given) {
    if (!given.is_object()) return error_reply(400, "Project limits are given by account id.");

    Changes changes;
    for (const auto& [key, limit] : given.members()) {
        const auto id = parse_integer(key);
        if (!id || !TRY(user_by_id(state.core_db, *id))) return error_reply(400, "There is no account with that id.");
        // The fallback of -1 makes a value that isn't a whole number fail the same test as a
        // negative one. Null is let through, and 0 is a real limit.
        if (!limit.is_null() && limit.i64_or(-1) < 0) {
            return error_reply(400, "A project limit is a whole number from 0 up, or null for the usual one.");
        }
        // Null holds no integer, so it becomes an empty entry, which store turns into a deletion:
        // {"7": 3, "9": null} sets account 7's limit to "3" and removes account 9's.
        changes[max_projects_key(*id)] = limit.as_i64().transform([](int64_t most) { return std::to_string(most); });
    }
    return changes;
}

// A field that isn't given makes no entry, so its setting stays as it is.
Checked<Changes> read_changes(AppState& state, const json::Value& body) {
    if (!body.is_object()) return error_reply(400, "The settings are given as an object.");
    Changes changes;

    // Must come first: it assigns the whole map and would drop entries made before it.
    if (const auto* limits = body.find("max_projects")) changes = TRY(read_project_limits(state, *limits));
    if (const auto* home = body.find("home")) changes["home"] = TRY(read_home(state, *home));
    if (const auto* mode = body.find("signup")) {
        if (!is_one_of(mode->string_or(), {"open", "code", "off"})) {
            return error_reply(400, "Sign-up is open, code or off.");
        }
        changes["signup"] = mode->string_or();
    }
    if (const auto* code = body.find("signup_code")) {
        if (!code->is_string()) return error_reply(400, "The invitation code is a text.");
        changes["signup_code"] = trim(code->string_or());
    }
    return changes;
}

DbResult<> store(CoreDb& db, const Changes& changes) {
    return db.transaction([&]() -> DbResult<> {
        for (const auto& [key, value] : changes) TRY(value ? set_setting(db, key, *value) : delete_setting(db, key));
        return {};
    });
}

// The front page names the server's root as its own address, so both sites' pages change.
Result<void> hand_over_front_page(AppState& state, std::string_view from, std::string_view to) {
    // Its error is held back so that the old front page is rewritten even when the new one fails.
    // If both fail, the old one's error is returned.
    auto gained = projects::rewrite_site_at(state, to);
    TRY(projects::rewrite_site_at(state, from));
    return gained;
}

Reply get_config(AppState& state, const Request& request) {
    TRY(require_admin(state, request.headers));
    return json_reply(TRY(current_config(state)));
}

Reply put_config(AppState& state, const Request& request) {
    const auto body = TRY(json_body(request));
    TRY(require_admin(state, request.headers));
    const auto changes = TRY(read_changes(state, body));

    // Read before the store, which may overwrite it.
    const auto old_home = TRY(front_page_address(state));
    TRY(saved(store(state.core_db, changes)));
    if (const auto home = TRY(front_page_address(state)); home != old_home) {
        // The settings are stored by now, so a failure here gives an error reply but doesn't undo
        // them.
        TRY(hand_over_front_page(state, old_home, home));
    }

    auto config = TRY(current_config(state));
    config.set("ok", true);
    return json_reply(config);
}

}  // namespace

void add_config_routes(Router& routes) {
    routes.get("/api/config", get_config);
    routes.slow().put("/api/config", put_config);
}

}  // namespace quenro::hosting
