#pragma once

// A designer's `likes` and `notes`: what visitors leave in a site's 3D rooms.

#include <cstdint>
#include <string_view>

#include "db/db.h"

namespace quenro {

// A client's second like of an exhibit changes nothing. This and the next are committed in a group with the writes
// that come meanwhile.
DbResult<> add_like(DesignerDb& db, std::string_view site, int64_t exhibit, std::string_view client);
DbResult<int64_t> count_likes(DesignerDb& db, std::string_view site, int64_t exhibit);
// From the index of each exhibit that has likes to their number.
DbResult<json::Object> likes_by_exhibit(DesignerDb& db, std::string_view site);

// A site keeps its newest 300 notes.
DbResult<> add_note(DesignerDb& db, std::string_view site, std::string_view name, std::string_view text);
// The newest 40, in the order they were written: `id`, `name`, `text` and `time`.
DbResult<json::Array> newest_notes(DesignerDb& db, std::string_view site);
DbResult<int64_t> count_notes(DesignerDb& db, std::string_view site);
DbResult<> delete_note(DesignerDb& db, std::string_view site, int64_t id);

}  // namespace quenro
