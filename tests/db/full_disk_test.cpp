// Writes on a full disk of blocks smaller than a page of memory, where SQLite's shared memory, mapped over holes in
// its file, would end the process on its first write there.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "db/db.h"
#include "db/settings.h"
#include "support/results.h"
#include "support/scratch.h"

namespace quenro {
namespace {

constexpr off_t block = 1024;
constexpr int image_megabytes = 8;

// Makes a file system of 1 KiB blocks in `image`, with no blocks kept for root, telling whether it could.
bool make_small_disk(const Path& image) {
    const auto command = fmt::format("truncate -s {}M '{}' && mkfs.ext4 -q -F -b {} -m 0 '{}' >/dev/null 2>&1",
                                     image_megabytes, image.native(), block, image.native());
    return std::system(command.c_str()) == 0;
}

bool can_mount(const Path& image, const Path& folder) {
    const auto command =
        fmt::format("unshare -m mount -o loop '{}' '{}' >/dev/null 2>&1", image.native(), folder.native());
    return std::system(command.c_str()) == 0;
}

[[noreturn]] void fail_with(const std::string& message) {
    fmt::print(stderr, "{}\n", message);
    std::_Exit(1);
}

int64_t free_blocks(const Path& folder) {
    struct statvfs disk{};
    if (statvfs(folder.c_str(), &disk) != 0) fail_with("couldn't read how full the disk is");
    return static_cast<int64_t>(disk.f_bfree);
}

// Fills the disk with a file of its own, which `leave_free` then cuts short.
int fill_disk(const Path& folder) {
    const int ballast = open((folder / "ballast").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    const std::string chunk(block, 'x');
    while (write(ballast, chunk.data(), chunk.size()) > 0) {
    }
    fsync(ballast);
    return ballast;
}

// The file system keeps some blocks back for itself, even from root: `full` is what it counts free when it is full.
void leave_free(int ballast, const Path& folder, int64_t full, int64_t blocks) {
    const auto length = lseek(ballast, 0, SEEK_END);
    const auto missing = full + blocks - free_blocks(folder);
    if (missing > 0 && ftruncate(ballast, std::max<off_t>(0, length - (missing * block))) != 0) {
        fail_with("couldn't free the disk");
    }
    fsync(ballast);
}

// In a process of its own, with the disk mounted where only it sees it: for each count of free blocks from none to
// more than a region of shared memory needs, the database opens anew, as after a restart, and takes a write, which
// fails as the disk is full or is kept. The process ends with 0 if it lived and kept what was answered.
[[noreturn]] void write_on_a_full_disk(const Path& image, const Path& folder) {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        std::system(fmt::format("mount -o loop '{}' '{}'", image.native(), folder.native()).c_str()) != 0) {
        fail_with("couldn't mount the disk");
    }
    const auto file = folder / "quenro.db";
    {
        const CoreDb made(file);
    }
    const int ballast = fill_disk(folder);
    const auto full = free_blocks(folder);
    std::vector<std::string> answered;
    int refused = 0;
    for (int64_t blocks = 0; blocks <= 64; ++blocks) {
        leave_free(ballast, folder, full, blocks);
        CoreDb db(file);
        const auto key = fmt::format("key {}", blocks);
        const auto written = set_setting(db, key, std::string(100, 'v'));
        if (written) {
            answered.push_back(key);
        } else {
            fmt::print(stderr, "with {} blocks free: {}\n", blocks, written.error().message);
            ++refused;
        }
    }
    if (refused == 0) fail_with("the disk never filled");
    if (answered.empty()) fail_with("nothing fitted on the disk");
    if (ftruncate(ballast, 0) != 0) fail_with("couldn't empty the disk");
    CoreDb again(file);
    if (query_text(again, "PRAGMA integrity_check") != "ok") fail_with("the database isn't whole");
    for (const auto& key : answered) {
        const auto value = get_setting(again, key);
        if (!value || *value != std::string(100, 'v')) fail_with(fmt::format("{} was lost", key));
    }
    std::_Exit(0);
}

TEST(FullDisk, AWriteOnAFullDiskOfSmallBlocksFailsAndTheProcessLives) {
    const auto scratch = scratch_folder();
    const auto image = scratch.path() / "disk.img";
    const auto folder = scratch.path() / "disk";
    must(make_folder(folder));
    if (geteuid() != 0) GTEST_SKIP() << "mounting a file system of small blocks takes root";
    if (!make_small_disk(image)) GTEST_SKIP() << "mkfs.ext4 couldn't make a file system of small blocks";
    if (!can_mount(image, folder)) GTEST_SKIP() << "this machine mounts no disk image";

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(write_on_a_full_disk(image, folder), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace quenro
