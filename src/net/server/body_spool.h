#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/descriptor.h"
#include "net/server/memory_budget.h"

namespace quenro {

// The open files that the clients' connections hold: a socket each, and for some a file of bodies. Shared by every
// thread.
struct ClientFiles {
    size_t limit = std::numeric_limits<size_t>::max();
    std::atomic<size_t> connections = 0;
    std::atomic<size_t> spools = 0;

    // Room for one more file of bodies, if the sockets leave it.
    [[nodiscard]] bool take_spool();
};

// A connection's file for the bodies that are still coming, each in a stretch of its own, so that an HTTP/2
// connection's many uploads take one file. The file has no name, so nothing is left behind whatever becomes of the
// process, and it is closed once the last of its bodies is gone.
class SpoolFile {
public:
    // Nothing when no file can be made in the folder, or the clients have no room for another. Each body may be as
    // large as `region_size`.
    static std::shared_ptr<SpoolFile> open(const std::filesystem::path& folder, size_t region_size,
                                           std::shared_ptr<ClientFiles> files);

    SpoolFile(Descriptor file, size_t region_size, std::shared_ptr<ClientFiles> files)
        : file_(std::move(file)), region_size_(region_size), files_(std::move(files)) {}
    SpoolFile(const SpoolFile&) = delete;
    SpoolFile& operator=(const SpoolFile&) = delete;
    ~SpoolFile() { --files_->spools; }

    size_t take_region();
    // Gives the disk that the region's `size` bytes took back.
    void free_region(size_t region, size_t size);
    int number() const { return file_.number(); }
    uint64_t offset_of(size_t region) const { return uint64_t{region} * region_size_; }

private:
    Descriptor file_;
    size_t region_size_;
    std::shared_ptr<ClientFiles> files_;
    std::mutex mutex_;  // The region may be freed by whoever holds the body last.
    std::vector<bool> taken_;
};

// Holds the bodies on disk in `folder` to half of the space that they find free there, which they check every so
// often, so that what is stored beside them can always be saved.
void follow_free_space(MemoryBudget& spool, const std::filesystem::path& folder);

// One body on disk.
class SpooledBody {
public:
    explicit SpooledBody(std::shared_ptr<SpoolFile> file)
        : file_(std::move(file)), region_(file_->take_region()), offset_(file_->offset_of(region_)) {}
    SpooledBody(const SpooledBody&) = delete;
    SpooledBody& operator=(const SpooledBody&) = delete;
    ~SpooledBody() { file_->free_region(region_, size_); }

    size_t size() const { return size_; }
    // False when the disk has no room for it, and then the body is as it was.
    [[nodiscard]] bool append(std::string_view piece);
    // The whole body, appended to `body`. False when it can't be read back.
    [[nodiscard]] bool read_into(std::string& body) const;

private:
    std::shared_ptr<SpoolFile> file_;
    size_t region_;
    uint64_t offset_;
    size_t size_ = 0;
};

// Where a connection's bodies go when they are too large to hold: the file that its bodies share, made when the first
// of them needs it.
class SpoolPlace {
public:
    SpoolPlace(std::filesystem::path folder, size_t body_limit, std::shared_ptr<ClientFiles> files)
        : folder_(std::move(folder)), body_limit_(body_limit), files_(std::move(files)) {}

    // Nothing when the disk can't be used.
    std::unique_ptr<SpooledBody> new_body();

private:
    std::filesystem::path folder_;
    size_t body_limit_;
    std::shared_ptr<ClientFiles> files_;
    std::weak_ptr<SpoolFile> file_;
};

}  // namespace quenro
