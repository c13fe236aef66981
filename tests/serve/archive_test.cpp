#include "serve/archive.h"

#include <gmock/gmock.h>

#include "base/process.h"
#include "support/results.h"
#include "support/scratch.h"

namespace quenro {
namespace {

const auto keep_going = [] { return true; };

// What `tar` unpacks is what was packed, long names and empty files among it.
TEST(Archive, UnpacksAsItWasPacked) {
    const auto scratch = scratch_folder();
    const auto from = scratch.path() / "from";
    const std::string long_folder(120, 'f');
    const std::vector<std::pair<std::string, std::string>> files{
        {"top.txt", "top"},
        {"designers/anna/data.db", std::string(600'000, 'd') + "end"},
        {"designers/anna/empty", ""},
        {"designers/anna/sites/" + long_folder + "/" + std::string(90, 'n') + ".html", "long"},
    };
    for (const auto& [name, bytes] : files) must(write_file(from / name, bytes));
    must(make_folder(from / "designers/bob"));

    const auto archive_file = scratch.path() / "a.tar.gz";
    auto archive = must(ArchiveWriter::create(archive_file));
    must(archive.add_tree(from, ".", keep_going));
    must(archive.add_file(from / "top.txt", "./again.txt", keep_going));
    must(archive.add_file(from / "gone", "./gone", keep_going));
    must(archive.finish());

    const auto to = scratch.path() / "to";
    must(make_folder(to));
    const auto messages = scratch.path() / "messages";
    auto tar = must(ChildProcess::start({.words = {"tar", "-xzf", archive_file, "-C", to}, .output = messages}));
    ASSERT_EQ(tar.wait(), 0) << read_file(messages).value_or("");
    EXPECT_EQ(read_file(messages).value_or("?"), "");
    for (const auto& [name, bytes] : files) EXPECT_EQ(read_file(to / name).value_or("missing"), bytes) << name;
    EXPECT_EQ(read_file(to / "again.txt").value_or("missing"), "top");
    EXPECT_TRUE(is_folder(to / "designers/bob"));
    EXPECT_FALSE(is_file(to / "gone"));
}

TEST(Archive, StopsWhenAsked) {
    const auto scratch = scratch_folder();
    must(write_file(scratch.path() / "from/a", "a"));
    auto archive = must(ArchiveWriter::create(scratch.path() / "a.tar.gz"));
    const auto packed = archive.add_tree(scratch.path() / "from", ".", [] { return false; });
    ASSERT_FALSE(packed);
    EXPECT_EQ(packed.error().message, "the server is stopping");
}

}  // namespace
}  // namespace quenro
