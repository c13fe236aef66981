/*
 * Packs scratch folders with ArchiveWriter and has other programs unpack them, so the format is
 * judged by tar and Python and not by code of its own. An archive is created, filled by add_tree
 * or add_file, and ended with finish before anything reads it. The last two tests cover packing
 * that cannot go on, because the disk is full or because the callback says stop.
 */
#include "serve/archive.h"

#include <random>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/process.h"
#include "base/text.h"
#include "support/results.h"
#include "support/scratch.h"

namespace quenro {
namespace {

// The writer asks this while it packs. True lets it go on, and false ends the packing with an
// error, as the last test shows.
const auto keep_going = [] { return true; };

// What `tar` unpacks is what was packed, long names and empty files among it.
TEST(Archive, UnpacksAsItWasPacked) {
    const auto scratch = scratch_folder();
    const auto from = scratch.path() / "from";
    // The name field of a plain tar header holds 100 bytes, and this folder's name alone is
    // longer.
    const std::string long_folder(120, 'f');
    // The database is 600,003 bytes, which leaves 451 in its last block of 512, so the padding
    // counts. Its last three bytes differ from the rest, so a lost or shifted end shows.
    const std::vector<std::pair<std::string, std::string>> files{
        {"top.txt", "top"},
        {"designers/anna/data.db", std::string(600'000, 'd') + "end"},
        {"designers/anna/empty", ""},
        {"designers/anna/chat/tea/café ☕.png", "picture"},
        {"designers/anna/sites/" + long_folder + "/" + std::string(90, 'n') + ".html", "long"},
    };
    for (const auto& [name, bytes] : files) must(write_file(from / name, bytes));
    // A folder without files has to be packed as an entry of its own, or it would be missing after
    // unpacking.
    must(make_folder(from / "designers/bob"));

    const auto archive_file = scratch.path() / "a.tar.gz";
    auto archive = must(ArchiveWriter::create(archive_file));
    must(archive.add_tree(from, ".", keep_going));
    must(archive.add_file(from / "top.txt", "./again.txt", keep_going));
    // A file that does not exist is no error: add_file succeeds, and the check at the end finds no
    // such file unpacked. Files can vanish while a live folder is packed.
    must(archive.add_file(from / "gone", "./gone", keep_going));
    must(archive.finish());

    const auto to = scratch.path() / "to";
    must(make_folder(to));
    const auto messages = scratch.path() / "messages";
    auto tar = must(ChildProcess::start({.words = {"tar", "-xzf", archive_file, "-C", to}, .output = messages}));
    ASSERT_EQ(tar.wait(), 0) << read_file(messages).value_or("");
    // tar can exit with 0 and still print a warning, for example about a badly ended archive, so
    // its output must be empty too.
    EXPECT_EQ(read_file(messages).value_or("?"), "");
    for (const auto& [name, bytes] : files) EXPECT_EQ(read_file(to / name).value_or("missing"), bytes) << name;
    EXPECT_EQ(read_file(to / "again.txt").value_or("missing"), "top");
    EXPECT_TRUE(is_folder(to / "designers/bob"));
    EXPECT_FALSE(is_file(to / "gone"));
}

// The output of a program that has to succeed.
std::string output_of(const Path& folder, std::vector<std::string> words) {
    // The child's output goes to a file in the folder, which is read after the child has ended. A
    // bad exit fails the test with that text as the message, but the text is still returned.
    const auto output = folder / "output";
    auto child = must(ChildProcess::start({.words = std::move(words), .output = output}));
    EXPECT_EQ(child.wait(), 0) << read_file(output).value_or("");
    return read_file(output).value_or("");
}

// A file that cannot be looked up leaves all fields at zero or empty, and an end that cannot be
// read leaves its string empty, so a comparison with real content fails.
struct Unpacked {
    uint64_t size = 0;
    unsigned owner = 0;
    unsigned group = 0;
    uint64_t disk = 0;
    std::string first;
    std::string last;
};

// What a file holds at its two ends, and what it takes on disk: enough to tell a hole kept from one filled.
Unpacked unpacked(const Path& file) {
    struct stat status{};
    if (::stat(file.c_str(), &status) != 0) return {};
    // st_blocks counts units of 512 bytes, whatever the block size of the file system, so size is
    // the length and disk the room really taken.
    Unpacked seen{.size = static_cast<uint64_t>(status.st_size),
                  .owner = status.st_uid,
                  .group = status.st_gid,
                  .disk = static_cast<uint64_t>(status.st_blocks) * 512};
    const Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    // Takes at most four bytes, and fewer from a shorter file, so the offset of the second read
    // cannot fall below zero. For a file of four bytes both reads give the same text.
    std::string bytes(std::min<uint64_t>(seen.size, 4), '\0');
    if (::pread(in.number(), bytes.data(), bytes.size(), 0) == std::ssize(bytes)) seen.first = bytes;
    if (::pread(in.number(), bytes.data(), bytes.size(), static_cast<off_t>(seen.size - bytes.size())) ==
        std::ssize(bytes)) {
        seen.last = bytes;
    }
    return seen;
}

// An owner past the plain header's seven octal digits, and files with holes, one of them past 8 GiB, come back whole
// through GNU tar and through Python, and the holes take no room in the archive.
TEST(Archive, KeepsLargeOwnersAndHolesForTarAndPython) {
    const auto scratch = scratch_folder();
    const auto from = scratch.path() / "from";
    must(write_file(from / "owned", "mine"));
    // Seven octal digits end at 2,097,151, so both numbers need another way of being stored.
    // Giving a file away needs root, and without it the test is skipped.
    if (::chown((from / "owned").c_str(), 3'000'000, 3'000'001) != 0) GTEST_SKIP() << "only root gives files away";
    // This is 9,663,676,417 bytes. Eleven octal digits, the size field of a plain header, end one
    // byte short of 8 GiB, and the odd byte keeps the size off a block boundary.
    constexpr off_t large = (off_t{9} << 30U) + 1;
    {
        // The block closes both descriptors before the folder is packed.
        const Descriptor sparse(::open((from / "sparse").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        ASSERT_EQ(::pwrite(sparse.number(), "head", 4, 0), 4);
        // Writing the last four bytes at large - 4 sets the length to exactly large and leaves a
        // hole between the two ends.
        ASSERT_EQ(::pwrite(sparse.number(), "tail", 4, large - 4), 4);
        const Descriptor hole(::open((from / "hole").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        // This file gets a length but no data at all, so its map of data has nothing to list,
        // unlike that of the file above.
        ASSERT_EQ(::ftruncate(hole.number(), off_t{1} << 20U), 0);
    }

    const auto archive_file = scratch.path() / "a.tar.gz";
    auto archive = must(ArchiveWriter::create(archive_file));
    must(archive.add_tree(from, ".", keep_going));
    must(archive.finish());
    // Deflate shrinks zeros by about a thousand to one at best, so 9 GiB of them would still take
    // some 9 MB. Staying below 100,000 bytes shows that the holes were left out.
    EXPECT_LT(unpacked(archive_file).size, 100'000U);

    const auto by_tar = scratch.path() / "tar";
    const auto by_python = scratch.path() / "python";
    must(make_folder(by_tar));
    output_of(scratch.path(), {"tar", "-xzf", archive_file, "-C", by_tar});
    // Python gets the archive and the target folder as its arguments. It first lists what the
    // headers say, then unpacks, so both the stored numbers and the resulting files can be
    // checked.
    const auto listed = output_of(scratch.path(), {"/usr/bin/python3", "-c", R"(
import sys, tarfile
with tarfile.open(sys.argv[1]) as archive:
    for member in archive.getmembers():
        if member.isfile():
            print(member.name, member.uid, member.gid, member.size, "sparse" if member.issparse() else "dense")
    archive.extractall(sys.argv[2])
)",
                                                   archive_file, by_python});
    // The test runs as root by now, so the two files not given away belong to 0. Entries may come
    // in any order.
    EXPECT_THAT(split_lines(listed),
                testing::UnorderedElementsAre("./owned 3000000 3000001 4 dense", "./sparse 0 0 9663676417 sparse",
                                              "./hole 0 0 1048576 sparse"));

    for (const auto& folder : {by_tar, by_python}) {
        SCOPED_TRACE(folder.filename().string());
        const auto owned = unpacked(folder / "owned");
        EXPECT_EQ(owned.first, "mine");
        EXPECT_EQ(owned.owner, 3'000'000U);
        EXPECT_EQ(owned.group, 3'000'001U);
        const auto sparse = unpacked(folder / "sparse");
        EXPECT_EQ(sparse.size, static_cast<uint64_t>(large));
        EXPECT_EQ(sparse.first, "head");
        EXPECT_EQ(sparse.last, "tail");
        // Less than 1 MiB on disk for a length of 9 GiB means the hole was made again and not
        // filled with zeros.
        EXPECT_LT(sparse.disk, 1U << 20U);
        const auto hole = unpacked(folder / "hole");
        EXPECT_EQ(hole.size, 1U << 20U);
        EXPECT_EQ(hole.last, std::string(4, '\0'));
    }
}

// A full disk is a failure that names the archive, never an archive that looks whole.
TEST(Archive, AFullDiskFails) {
    const auto scratch = scratch_folder();
    std::mt19937 random(7);
    std::string noise(2'000'000, '\0');
    // Noise does not compress, so about 2 MB have to reach the device while the file is being
    // added. Zeros might have waited in a buffer until finish. The fixed seed gives the same bytes
    // on each run.
    for (auto& byte : noise) byte = static_cast<char>(random());
    must(write_file(scratch.path() / "noise", noise));

    // /dev/full can be opened like a file, but writing to it fails as on a full disk.
    auto archive = must(ArchiveWriter::create("/dev/full"));
    EXPECT_EQ(error_of(archive.add_file(scratch.path() / "noise", "./noise", keep_going)),
              "/dev/full: No space left on device");
}

TEST(Archive, StopsWhenAsked) {
    const auto scratch = scratch_folder();
    must(write_file(scratch.path() / "from/a", "a"));
    auto archive = must(ArchiveWriter::create(scratch.path() / "a.tar.gz"));
    // One file of one byte is enough for the callback to be asked, so even the smallest folder can
    // be stopped.
    const auto packed = archive.add_tree(scratch.path() / "from", ".", [] { return false; });
    ASSERT_FALSE(packed);
    EXPECT_EQ(packed.error().message, "the server is stopping");
}

}  // namespace
}  // namespace quenro
