#pragma once

// The `settings` table, of which each database has its own.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/db.h"

namespace quenro {

// Nothing when there is no such setting.
DbResult<std::optional<std::string>> get_setting(Db& db, std::string_view key);
// For a setting that only shows in an answer, or words a mail, where a failure may count as none. It is logged.
std::optional<std::string> shown_setting(Db& db, std::string_view key);
DbResult<std::map<std::string, std::string>> all_settings(Db& db);
DbResult<> set_setting(Db& db, std::string_view key, std::string_view value);
DbResult<> delete_setting(Db& db, std::string_view key);

// One setting of each account that has it and still exists, whose key is `prefix` and the account's id, by id. For
// the admin's page, which shows them: a failure counts as none.
std::vector<std::pair<int64_t, std::string>> settings_of_accounts(CoreDb& db, std::string_view prefix);

}  // namespace quenro
