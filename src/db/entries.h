#pragma once

// A designer's `entries`, the forms that visitors sent, and the inbox that counts them with the new orders.

#include <cstdint>
#include <string_view>
#include <vector>

#include "db/db.h"

namespace quenro {

struct NewEntry {
    std::string_view site;
    std::string_view form;
    std::string_view page;    // the address it was sent from
    std::string_view fields;  // JSON: [[name, value], ...]
};

// Committed in a group with the writes that come meanwhile. False, and nothing kept, when the site's project is gone.
DbResult<bool> insert_entry(DesignerDb& db, const NewEntry& entry);
// Of the newest 2000, newest first.
DbResult<std::vector<int64_t>> newest_entry_ids(DesignerDb& db, std::string_view site);
// `id`, `form`, `time`, `page`, `fields` as JSON text, and `seen`; null when the site has no such entry.
DbResult<json::Value> entry_by_id(DesignerDb& db, std::string_view site, int64_t id);
DbResult<> delete_entry(DesignerDb& db, std::string_view site, int64_t id);

// For each of the account's projects: `id`, `name`, and how many `entries` and `orders` are unseen.
DbResult<json::Array> unseen_counts(DesignerDb& db, int64_t user_id);

enum class Inbox { Entries, Orders };
DbResult<> mark_seen(DesignerDb& db, Inbox inbox, std::string_view site);

}  // namespace quenro
