#pragma once

// The `settings` table, of which each database has its own.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "db/db.h"

namespace quenro {

std::optional<std::string> get_setting(Db& db, std::string_view key);
DbResult<std::map<std::string, std::string>> all_settings(Db& db);
DbResult<> set_setting(Db& db, std::string_view key, std::string_view value);
DbResult<> delete_setting(Db& db, std::string_view key);

}  // namespace quenro
