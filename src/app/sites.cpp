#include "app/sites.h"

#include "app/data_folder.h"
#include "app/server_config.h"
#include "base/log.h"
#include "db/users.h"
#include "site/parse.h"

namespace quenro {

DbResult<std::optional<SiteOwner>> site_owner(AppState& state, std::string_view site) {
    return state.designers.owner_of(site);
}

std::shared_ptr<DesignerDb> designer_db(AppState& state, std::string_view name) {
    return state.designers.database_of(name);
}

std::shared_ptr<DesignerDb> user_db(AppState& state, int64_t user_id) {
    const auto account = user_by_id(state.core_db, user_id);
    if (!account) return DesignerDb::unavailable(state.core_db, account.error());
    return *account ? designer_db(state, (*account)->user.name) : state.no_owner_db;
}

std::shared_ptr<DesignerDb> site_db(AppState& state, std::string_view site) {
    auto db = owned_site_db(state, site);
    if (!db) return DesignerDb::unavailable(state.core_db, std::move(db).error());
    if (!*db) return state.no_owner_db;
    return std::move(*db);
}

DbResult<std::shared_ptr<DesignerDb>> owned_site_db(AppState& state, std::string_view site) {
    const auto owner = TRY(site_owner(state, site));
    if (!owner) return nullptr;
    return designer_db(state, owner->name);
}

DbResult<Path> site_chat_dir(AppState& state, std::string_view site) {
    const auto owner = TRY(site_owner(state, site));
    return (owner ? designer_chat_dir(state.settings, owner->name) : state.settings.data_dir / "chat") / site;
}

DbResult<std::optional<Site>> load_site(AppState& state, std::string_view site) {
    const auto body = TRY(with_context("couldn't read the project", project_body(*site_db(state, site), site)));
    if (!body) return std::nullopt;
    auto document = parse_site(*body);
    if (!document) {
        log_failure("couldn't read the stored document of {}: {}", site, document.error().message);
        return std::nullopt;
    }
    return std::move(*document);
}

DbResult<bool> store_project(AppState& state, const ProjectSave& save) {
    const bool is_new = !TRY(site_owner(state, save.site));
    if (is_new) TRY(insert_site_owner(state.core_db, save.site, save.owner_id));

    // Two designers hold different locks, so both can have seen the id as free.
    const auto owner = TRY(site_owner(state, save.site));
    if (!owner || owner->id != save.owner_id)
        return std::unexpected(DbError{{"that project belongs to another account"}});

    const auto added_version = save_project(*designer_db(state, owner->name), save);
    if (!added_version && is_new) TRY(delete_site_owner(state.core_db, save.site));
    return TRY(added_version);
}

std::optional<std::string> read_site_marker(const AppState& state, std::string_view address) {
    const auto folder = site_dir(state.settings, address);
    if (!folder || !address.contains('/')) return std::nullopt;
    auto site = read_file(*folder / site_marker_name).value_or("");
    if (site.empty()) return std::nullopt;
    return site;
}

DbResult<bool> is_front_page(AppState& state, std::string_view site) {
    const auto home = TRY(front_page_address(state));
    if (home.empty()) return false;
    const auto document = TRY(load_site(state, site));
    return document && document->publish == home;
}

}  // namespace quenro
