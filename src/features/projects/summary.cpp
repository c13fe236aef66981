/*
 * Gathers the few fields that lists show by walking a stored document's top-level object once. A
 * failed read or a parse error anywhere in the walk discards what was gathered so far, the shop
 * flag included.
 */
#include "features/projects/summary.h"

#include "db/projects.h"
#include "json/reader.h"

namespace quenro::projects {
namespace {

Result<size_t> count_elements(json::Reader& reader) {
    size_t count = 0;
    TRY(reader.begin_array());
    for (; TRY(reader.next_element()); ++count) TRY(reader.skip_value());
    return count;
}

Result<Summary> read_summary(std::string_view document) {
    // A plain text search, so it finds the flag at any depth, but only when written without
    // spaces.
    Summary summary{.has_shop = document.contains(R"("cart":true)")};
    json::Reader reader(document);

    TRY(reader.begin_object());
    while (const auto key = TRY(reader.next_key())) {
        // A "pages" value that is no array falls to the last branch, which still has to step over
        // it before the next key.
        if (*key == "pages" && TRY(reader.peek()) == json::Type::Array) {
            summary.pages = TRY(count_elements(reader));
        } else if (*key == "publish") {
            summary.publish = TRY(reader.read_value()).string_or();
        } else if (*key == "share") {
            summary.share = TRY(reader.read_value());
        } else {
            TRY(reader.skip_value());
        }
    }
    return summary;
}

}  // namespace

Summary load_summary(DesignerDb& db, std::string_view site_id) {
    return read_summary(project_body(db, site_id).value_or("")).value_or(Summary{});
}

}  // namespace quenro::projects
