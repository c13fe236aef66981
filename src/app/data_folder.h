#pragma once

// Where things lie in the data folder. These only build paths.
//
//     quenro.db
//     spend.json                         what the assistant has cost today
//     designers/NAME/data.db
//     designers/NAME/sites/SITE-NAME/    a published site, at the address "NAME/SITE-NAME"
//     designers/NAME/chat/SITE-ID/       chat pictures
//     sites/, chat/                      the same for sites without an owner
//     removed-designers/NAME-TIME/       the folder of an account that an admin removed
//     downloads/                         files that the admin put there for anyone to fetch
//     backups/, tmp/, browser/           left out of backups
//     tmp/.tmp-RANDOM/NAME/              the folder of an account being deleted, till its bin is emptied

#include <optional>
#include <string_view>

#include "app/settings.h"
#include "base/files.h"

namespace quenro {

// The file in a published site's folder that holds the id of its project.
inline constexpr std::string_view site_marker_name = ".owner";

inline constexpr std::string_view backups_dir_name = "backups";
inline constexpr std::string_view temporary_dir_name = "tmp";
// Desktop mode's, which shares its folder with host mode.
inline constexpr std::string_view browser_profile_dir_name = "browser";

Path core_db_file(const Settings& settings);
Path designers_dir(const Settings& settings);
Path removed_designers_dir(const Settings& settings);
Path unowned_sites_dir(const Settings& settings);
Path downloads_dir(const Settings& settings);

// `name` is an account's, or has passed `valid_id`.
Path designer_sites_dir(const Settings& settings, std::string_view name);
Path designer_chat_dir(const Settings& settings, std::string_view name);

// The folder of an address, "owner/name" or a name alone; nothing when a part of it isn't a `valid_id`.
std::optional<Path> site_dir(const Settings& settings, std::string_view address);

}  // namespace quenro
