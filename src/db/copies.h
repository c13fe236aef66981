#pragma once

// Whole databases as they leave for a backup or another server, and as they arrive.

#include <cstdint>
#include <span>
#include <string_view>

#include "db/db.h"

namespace quenro {

// A second connection to a database, for a long read that holds up nobody. Nothing may move or replace the database
// while this opens, which for a designer's means holding the owner's lock; afterwards that does no harm.
class ReadingDb : public Db {
public:
    explicit ReadingDb(const Path& file) { open_for_reading(file); }
};

// Writes the database, as it is at one instant, into the new file `copy`. The copy is for packing or sending and then
// throwing away, so it isn't synced: flushing a large file made every other database's commits wait.
DbResult<> vacuum_main_into(ReadingDb& db, const Path& copy);

// What the core says one designer holds: the owners' rows of its sites, and its custom domains.
struct OwnedRows {
    int64_t user_id = 0;
    json::Array sites;
    json::Array domains;
};

DbResult<OwnedRows> read_owned_rows(CoreDb& core, int64_t user_id);
// Puts each designer's rows into a copy of the core in place of those it holds, so that each matches a copy of the
// designer's database made at another instant than the core's. A later designer's rows win over an earlier one's.
DbResult<> put_owned_rows(const Path& core_copy, std::span<const OwnedRows> designers);

// Removes a closed database together with the files that SQLite keeps beside it.
Result<void> remove_database(const Path& file);
// Whether `path` is the database `file` or one of those beside it.
bool belongs_to_database(const Path& path, const Path& file);

// Whether the database opened and its file is undamaged. This reads all of it.
bool is_intact(Db& db);

// Makes another server's database ours: forgets its connected Stripe account, and puts our prefix of form addresses
// for theirs in every project and version.
DbResult<> adopt_copied_database(DesignerDb& db, std::string_view their_forms, std::string_view our_forms);

}  // namespace quenro
