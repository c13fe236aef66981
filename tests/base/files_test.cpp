#include "base/files.h"

#include <gmock/gmock.h>

#include "support/results.h"
#include "support/scratch.h"

namespace quenro {
namespace {

using namespace std::string_view_literals;
using testing::ElementsAre;

TEST(Files, AnOutsidersPathStaysInsideTheFolder) {
    EXPECT_EQ(join_inside("/srv", "a//./b..c/"), Path("/srv/a/b..c"));
    for (const auto path : {".."sv, "a/../b"sv, "/etc"sv, "a\\b"sv, "a\0b"sv}) {
        EXPECT_EQ(join_inside("/srv", path), std::nullopt) << path;
    }
}

TEST(Files, ReplacingAFileLeavesNothingBeside) {
    const auto scratch = scratch_folder();
    const auto file = scratch.path() / "new" / "secret";
    must(replace_file(file, "one"));
    must(replace_file(file, "two", Readers::OwnerOnly));

    EXPECT_EQ(must(read_file(file)), "two");
    EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms{0600});
    EXPECT_EQ(error_of(replace_file(file.parent_path(), "over a folder")), "Is a directory");
    EXPECT_THAT(list_files_below(scratch.path()), ElementsAre(file));
}

TEST(Files, AFolderIsSwappedWholeOrNotAtAll) {
    const auto scratch = scratch_folder();
    const auto staged = scratch.path() / "staged";
    const auto live = scratch.path() / "sites" / "live";
    for (const auto* name : {"first", "second"}) {
        must(write_file(staged / name, ""));
        must(replace_folder(staged, live));
        EXPECT_THAT(list_folder(live), ElementsAre(live / name));
    }

    EXPECT_FALSE(replace_folder(scratch.path() / "missing", live));
    EXPECT_THAT(list_folder(live), ElementsAre(live / "second"));
}

}  // namespace
}  // namespace quenro
