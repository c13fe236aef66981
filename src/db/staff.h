#pragma once

// A designer's `staff`: who answers in a site's chat. Each has a chat person, which others write to.
// Passwords arrive hashed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/db.h"

namespace quenro {

struct StaffMember {
    // In place of a hash: the site's owner joins with the password of their account.
    static constexpr std::string_view owner_mark = "!owner";

    int64_t id = 0;
    std::string name;
    std::string hash;

    bool operator==(const StaffMember&) const = default;
};

// Without regard to ASCII letter case, but the name as it was typed comes first.
DbResult<std::optional<StaffMember>> staff_by_name(DesignerDb& db, std::string_view site, std::string_view name);
// By name, each as {"id", "name", "created", "owner", "seen"}.
DbResult<json::Array> staff_list(DesignerDb& db, std::string_view site);

// The staff id of the site's owner, who is added on first use; nothing when there is no such project.
DbResult<std::optional<int64_t>> owner_staff_row(DesignerDb& db, std::string_view site);

// Adds the chat person too, and gives the staff id. A taken name is a unique violation.
DbResult<int64_t> insert_staff(DesignerDb& db, std::string_view site, std::string_view name, std::string_view hash);
// These two end the member's sign-ins, and leave another site's staff alone.
DbResult<> set_staff_password(DesignerDb& db, std::string_view site, int64_t staff_id, std::string_view hash);
DbResult<> delete_staff(DesignerDb& db, std::string_view site, int64_t staff_id);

}  // namespace quenro
