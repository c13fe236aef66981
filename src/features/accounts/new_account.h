#pragma once

// What the ways of making an account or choosing a password have in common.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/reply.h"
#include "db/db.h"

namespace quenro::accounts {

// The body's `name`, trimmed and in lower case, or 400.
Checked<std::string> chosen_name(const json::Value& body);

// The body's `password` exactly as sent, or 400.
Checked<std::string> chosen_password(const json::Value& body);

// The id of an account that was just stored: 409 with `when_taken` if its name is in use, 500 for any other failure.
Checked<int64_t> created(DbResult<int64_t> id, std::string_view when_taken);

}  // namespace quenro::accounts
