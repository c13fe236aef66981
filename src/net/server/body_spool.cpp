/*
 * Puts bodies on disk in a nameless file that the bodies of one connection share. `SpoolPlace`
 * opens the file when a body needs it and keeps only a weak pointer, so the bodies own it and it
 * closes with the last. Each body reads and writes by offset within its own region, which it gives
 * back when destroyed. Separate limits govern how many such files are open and how much disk they
 * may take.
 */
#include "net/server/body_spool.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <stdlib.h>  // NOLINT(modernize-deprecated-headers): mkostemp is POSIX's alone.
#include <sys/statvfs.h>
#include <unistd.h>

namespace quenro {
namespace {

constexpr size_t page_size = 4096;
// How often the free space is looked at again.
constexpr auto free_space_checked = std::chrono::milliseconds(200);

// Made with no name where the file system allows, otherwise named at random and unlinked at once. Only this process
// can open it.
Descriptor open_nameless_file(const std::filesystem::path& folder) {
    Descriptor file(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    // Only errors that can mean `O_TMPFILE` isn't supported lead to the named file; others, such
    // as a full disk, end the attempt.
    if (file || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return file;
    auto pattern = (folder / "body-XXXXXX").string();
    Descriptor named(::mkostemp(pattern.data(), O_CLOEXEC));
    if (named) ::unlink(pattern.c_str());
    return named;
}

}  // namespace

void follow_free_space(MemoryBudget& spool, const std::filesystem::path& folder) {
    const auto now = Clock::now();
    auto since = spool.room_since.load();
    // Of threads that arrive together, the exchange lets one through to measure.
    if (now - since < free_space_checked || !spool.room_since.compare_exchange_strong(since, now)) return;
    struct statvfs disk{};
    const auto place = folder.empty() ? std::filesystem::temp_directory_path() : folder;
    if (::statvfs(place.c_str(), &disk) != 0) return;
    // What the bodies hold now would be free without them.
    const auto free = static_cast<size_t>(disk.f_bavail) * disk.f_frsize + spool.used;
    // With 6 GiB free and 2 GiB held by bodies, the room is 4 GiB.
    spool.room = free / 2;
}

bool ClientFiles::take_spool() {
    size_t seen = spools;
    // A failed exchange loads the current count into `seen`, so the limit is checked again before
    // the next try.
    do {
        if (connections + seen >= limit) return false;
    } while (!spools.compare_exchange_weak(seen, seen + 1));
    return true;
}

std::shared_ptr<SpoolFile> SpoolFile::open(const std::filesystem::path& folder, size_t region_size,
                                           std::shared_ptr<ClientFiles> files) {
    if (!files->take_spool()) return nullptr;
    const auto place = folder.empty() ? std::filesystem::temp_directory_path() : folder;
    auto file = open_nameless_file(place);
    if (!file) {
        // There is no `SpoolFile` yet whose destructor would give the place back.
        --files->spools;
        return nullptr;
    }
    // Rounded up to whole pages, so 10000 becomes 12288 and punching out one region leaves its
    // neighbours' pages alone.
    const size_t regions_at = (region_size + page_size - 1) / page_size * page_size;
    return std::make_shared<SpoolFile>(std::move(file), regions_at, std::move(files));
}

size_t SpoolFile::take_region() {
    const std::lock_guard lock(mutex_);
    const auto free = std::ranges::find(taken_, false);
    const auto region = static_cast<size_t>(free - taken_.begin());
    if (free == taken_.end()) {
        taken_.push_back(true);
    } else {
        *free = true;
    }
    return region;
}

void SpoolFile::free_region(size_t region, size_t size) {
    // The hole is punched before the region is marked free; otherwise a new body could take the
    // region and lose what it had just written.
    if (size > 0) {
        ::fallocate(file_.number(), FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset_of(region)),
                    static_cast<off_t>(size));
    }
    const std::lock_guard lock(mutex_);
    taken_.at(region) = false;
}

bool SpooledBody::append(std::string_view piece) {
    size_t done = 0;
    while (done < piece.size()) {
        const auto written = ::pwrite(file_->number(), piece.data() + done, piece.size() - done,
                                      static_cast<off_t>(offset_ + size_ + done));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<size_t>(written);
    }
    // Counted only once the whole piece is written, so after a failure the next append starts at
    // the same place.
    size_ += done;
    return true;
}

bool SpooledBody::read_into(std::string& body) const {
    const size_t start = body.size();
    body.resize(start + size_);
    size_t done = 0;
    while (done < size_) {
        const auto count =
            ::pread(file_->number(), body.data() + start + done, size_ - done, static_cast<off_t>(offset_ + done));
        if (count < 0 && errno == EINTR) continue;
        // Zero means that the file ended early. The string is cut back to what the caller had.
        if (count <= 0) {
            body.resize(start);
            return false;
        }
        done += static_cast<size_t>(count);
    }
    return true;
}

std::unique_ptr<SpooledBody> SpoolPlace::new_body() {
    auto file = file_.lock();
    if (!file) {
        file = SpoolFile::open(folder_, body_limit_, files_);
        if (!file) return nullptr;
        file_ = file;
    }
    return std::make_unique<SpooledBody>(std::move(file));
}

}  // namespace quenro
