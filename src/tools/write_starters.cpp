// Run by the build: writes every listed starter, and index.json to list them, into the folder it is given.

#include <fmt/format.h>

#include "base/files.h"
#include "base/log.h"
#include "gallery/starter_site.h"
#include "gallery/template_list.h"
#include "json/json.h"
#include "site/site_json.h"

namespace quenro {
namespace {

// Stops at the first failure and leaves the files written so far; index.json comes last, so a run
// that fails on a starter doesn't write a new index.
Result<void> write_starters(const Path& folder) {
    json::Array index;
    for (const auto& row : gallery::template_list) {
        const auto site = gallery::starter_site(row.id);
        // A listed id without a starter ends the run instead of dropping out of the index
        // unnoticed.
        if (!site) return fail(fmt::format("no template {}", row.id));

        TRY(write_file(folder / fmt::format("{}.json", row.id), write_site_json(*site)));
        // The colours come from the built site, not from the list's row, so they match the
        // starter's file.
        index.emplace_back(json::Object{{"id", row.id},
                                        {"name", row.name},
                                        {"description", row.description},
                                        {"category", row.category},
                                        {"colors", site->tokens.colors}});
    }
    return write_file(folder / "index.json", json::write(index));
}

}  // namespace
}  // namespace quenro

int main(int argc, char** argv) {
    // Exit code 2 means a wrong number of arguments, 1 a failed write or starter.
    if (argc != 2) return 2;
    const auto written = quenro::write_starters(argv[1]);
    if (!written) quenro::log_failure("couldn't write the starters: {}", written.error().message);
    return written ? 0 : 1;
}
