/*
 * Packs an account's projects and settings into one JSON payload, and takes such a payload in.
 * Taking in runs under the owner's lock through one Receiver: projects are vetted, stored where
 * their text differs, and published where that is called for; then come the settings. That order
 * matters, because a setting tied to a project is accepted only if the project's id is among the
 * account's, and taking a project in adds its id. A project that fails the vetting is skipped and
 * listed, while a database error in vetting or storing ends the run.
 */
#include "features/cloud/sync_payload.h"

#include <algorithm>
#include <set>
#include <span>

#include "app/names.h"
#include "app/server_config.h"
#include "app/sites.h"
#include "base/text.h"
#include "db/projects.h"
#include "db/settings.h"
#include "features/projects/projects.h"
#include "site/endpoints.h"
#include "site/parse.h"
#include "site/site_json.h"

namespace quenro::cloud {
namespace {

// Many times any that the editor stores. A shop's settings are read for each of its visitors.
constexpr size_t longest_setting = 4096;

bool holds(std::span<const std::string> ids, std::string_view id) {
    return std::ranges::find(ids, id) != ids.end();
}

// With ids {"abc"}, "shop:abc" passes, but "shop:xyz" doesn't, nor does a key with another prefix.
// The same test serves both directions, so a payload can neither carry nor set a setting for a
// project outside the account.
bool syncable_setting(std::string_view key, std::span<const std::string> ids) {
    if (key == "notify" || key == "stripe") return true;
    const auto parts = split_first(key, ":");
    return parts && is_one_of(parts->before, {"shop", "chat"}) && holds(ids, parts->after);
}

// One account taking in one payload, under the owner's lock.
class Receiver {
public:
    Receiver(AppState& state, const User& user, std::vector<std::string> ids)
        : state_(state), user_(user), db_(designer_db(state, user.name)), ids_(std::move(ids)) {}

    Result<void> receive_project(const json::Value& project) {
        const auto id = project["id"].as_string();
        const auto name = project["name"].as_string();
        const auto body = project["body"].as_string();
        // An entry that lacks one of the three is passed over and shows up in none of the result's
        // lists or counts.
        if (!id || !name || !body) return {};

        ProjectSave save{.site = *id, .owner_id = user_.id, .saver_id = user_.id, .name = *name, .body = *body};
        // Otherwise one request could publish a project thousands of times.
        const bool is_first_copy = received_.insert(save.site).second;
        // A repeated id is skipped before the database is asked, and the body is parsed only once
        // the project may be stored.
        auto site = is_first_copy && TRY(may_store(save)) ? read_site(save.body) : std::nullopt;
        if (!site) {
            skipped_.emplace_back(save.name);
            return {};
        }
        // Declared outside the block because save.body goes on referring to this text while the
        // project is stored.
        std::string own_body;
        if (!site->forms_url.empty() && !is_forms_url_of(site->forms_url, save.site)) {
            own_body = without_forms_url(save.body);
            save.body = own_body;
            // The parsed site must go on matching the text that is stored.
            site->forms_url.clear();
        }

        TRY(store(save, *site));
        // Later entries count against the project limit with this one included, and
        // receive_settings will now accept this project's settings.
        if (!holds(ids_, save.site)) ids_.emplace_back(save.site);
        // Runs for an unchanged project too, since it may be off line here although its text is
        // the same.
        publish_again(save.site, *site);
        return {};
    }

    Result<void> receive_settings(const json::Value& settings) {
        for (const auto& [key, value] : settings.members()) {
            const auto text = value.as_string();
            if (text && text->size() <= longest_setting && syncable_setting(key, ids_))
                TRY(set_setting(*db_, key, *text));
        }
        return {};
    }

    json::Value result() const {
        return json::Object{{"saved", saved_}, {"same", same_}, {"skipped", skipped_}, {"published", published_}};
    }

private:
    // The text is what is stored and published; only the tables and the address are wanted here.
    static std::optional<Site> read_site(std::string_view body) {
        auto site = parse_site(body);
        if (!site) return std::nullopt;
        return projects::without_pages(std::move(*site));
    }

    // A document copied from another project names that project's forms, as a save finds too. Publishing gives it
    // this one's. Rare, so the document is read whole again only then.
    static std::string without_forms_url(std::string_view body) {
        auto site = parse_site(body);
        if (!site) return std::string(body);
        site->forms_url.clear();
        return write_site_json(*site);
    }

    // False means that this project is skipped; an error means that the question couldn't be
    // answered, and ends the run.
    DbResult<bool> may_store(const ProjectSave& save) const {
        if (!valid_id(save.site)) return false;
        if (const auto owner = TRY(site_owner(state_, save.site)); owner && owner->id != user_.id) return false;

        const bool counts_against_limit = !user_.admin && !holds(ids_, save.site);
        // With a limit of 3 and 2 projects, the first new one passes (2 >= 3 is false) and makes
        // the list 3 long, so the second is skipped. A project already in the list passes at any
        // count.
        if (counts_against_limit && std::ssize(ids_) >= TRY(max_projects_for(state_, user_.id))) return false;
        const auto others = TRY(other_projects_bytes(*db_, user_.id, save.site));
        return others + std::ssize(save.body) <= state_.settings.user_bytes;
    }

    Result<void> store(const ProjectSave& save, const Site& site) {
        const auto stored_body = TRY(project_body(*db_, save.site));
        // Compared after a foreign forms address has been taken out, so receiving the same copied
        // document twice counts as "same" the second time.
        if (stored_body == save.body) {
            ++same_;
            return {};
        }

        const auto before = stored_body ? read_site(*stored_body) : std::nullopt;
        auto with_stock = save;
        // There is no earlier site for a project that is new here, or whose stored text can't be
        // parsed.
        with_stock.with_body = projects::stock_change(state_, save.site, before ? &*before : nullptr, site);
        TRY(store_project(state_, with_stock));
        projects::update_items(state_, save.site, site);
        ++saved_;
        return {};
    }

    void publish_again(std::string_view id, const Site& site) {
        if (site.publish.empty()) return;
        // A name without "/" means that the sender took the site off line: that is no reason to put it on line here.
        if (!site.publish.contains('/') && !projects::is_published(state_, id).value_or(false)) return;
        // A failed publication leaves the project stored and counted; its address is just absent
        // from the result.
        if (const auto publication = projects::publish_project(state_, user_, id))
            published_.push_back(publication->url);
    }

    AppState& state_;
    const User& user_;
    const std::shared_ptr<DesignerDb> db_;
    std::vector<std::string> ids_;  // of the account's projects, with those received so far
    // Views into the payload's own ids, so the payload must outlive the Receiver.
    std::set<std::string_view> received_;

    int saved_ = 0;
    int same_ = 0;
    std::vector<std::string> skipped_;
    std::vector<std::string> published_;
};

}  // namespace

Result<json::Value> export_payload(AppState& state, const User& user) {
    const auto db = designer_db(state, user.name);
    auto projects = TRY(projects_with_bodies(*db, user.id));
    std::vector<std::string> ids;
    ids.reserve(projects.size());
    // Collected before the projects are moved into the payload, since the settings are filtered by
    // these ids.
    for (const auto& project : projects) ids.push_back(project["id"].string_or());

    auto settings = TRY(all_settings(*db));
    std::erase_if(settings, [&](const auto& setting) { return !syncable_setting(setting.first, ids); });

    json::Value payload;
    payload.set("projects", std::move(projects));
    payload.set("settings", settings);
    return payload;
}

Result<json::Value> apply_pulled(AppState& state, const User& user, const json::Value& payload) {
    if (!payload["projects"].is_array()) return fail("no projects");

    const auto lock = state.designers.lock(user.name);
    // Asked under the lock, because the account may have been removed while this waited for it.
    if (!TRY(user_by_id(state.core_db, user.id))) return fail("that account has been removed");

    Receiver receiver(state, user, TRY(project_ids(*designer_db(state, user.name), user.id)));
    for (const auto& project : payload["projects"].items()) TRY(receiver.receive_project(project));
    TRY(receiver.receive_settings(payload["settings"]));
    return receiver.result();
}

}  // namespace quenro::cloud
