/*
 * Builds the paths of the data folder from the settings, without touching the disk. Only site_dir
 * checks what it is given; the other functions that take a name join it as it is.
 */
#include "app/data_folder.h"

#include "app/names.h"
#include "base/text.h"

namespace quenro {

Path core_db_file(const Settings& settings) {
    return settings.data_dir / "quenro.db";
}
Path designers_dir(const Settings& settings) {
    return settings.data_dir / "designers";
}
Path removed_designers_dir(const Settings& settings) {
    return settings.data_dir / "removed-designers";
}

Path unowned_sites_dir(const Settings& settings) {
    return settings.data_dir / "sites";
}

Path downloads_dir(const Settings& settings) {
    return settings.data_dir / "downloads";
}

Path designer_sites_dir(const Settings& settings, std::string_view name) {
    return designers_dir(settings) / name / "sites";
}

Path designer_chat_dir(const Settings& settings, std::string_view name) {
    return designers_dir(settings) / name / "chat";
}

std::optional<Path> site_dir(const Settings& settings, std::string_view address) {
    // An address that is a valid id as a whole means a site without an owner.
    if (valid_id(address)) return unowned_sites_dir(settings) / address;

    const auto parts = split_first(address, "/");
    // Both parts are checked before they join a path. "anna/shop" leads to
    // designers/anna/sites/shop.
    if (!parts || !valid_id(parts->before) || !valid_id(parts->after)) return std::nullopt;
    return designer_sites_dir(settings, parts->before) / parts->after;
}

}  // namespace quenro
