#include "serve/archive.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenro {
namespace {

constexpr size_t piece_size = size_t{1} << 20U;

std::string system_error(std::string_view doing) {
    return fmt::format("{}: {}", doing, std::strerror(errno));
}

// What has gone since its folder was listed is no failure.
Result<void> gone_or_failed(const Path& path) {
    if (errno == ENOENT) return {};
    return fail(system_error(path.native()));
}

// The library converts a name for an extended header from the charset of the locale, plain ASCII unless the process
// sets one, and marks one that it can't convert as bytes of no charset, which GNU tar warns of. Our names are UTF-8:
// this says so, on this thread, for as long as it lives.
class Utf8Names {
public:
    Utf8Names() : previous_(utf8() != nullptr ? ::uselocale(utf8()) : nullptr) {}
    Utf8Names(const Utf8Names&) = delete;
    Utf8Names& operator=(const Utf8Names&) = delete;
    ~Utf8Names() {
        if (previous_ != nullptr) ::uselocale(previous_);
    }

private:
    static locale_t utf8() {
        static const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
        return locale;
    }

    locale_t previous_;
};

struct EntryDeleter {
    void operator()(archive_entry* entry) const { archive_entry_free(entry); }
};
using Entry = std::unique_ptr<archive_entry, EntryDeleter>;

// `status` under `name`, as a restore reads it back: its kind, permissions, owners by number and time.
Entry entry_of(std::string_view name, unsigned kind, const struct stat& status) {
    Entry entry(archive_entry_new());
    archive_entry_copy_pathname(entry.get(), std::string(name).c_str());
    archive_entry_set_filetype(entry.get(), kind);
    archive_entry_set_perm(entry.get(), status.st_mode & 07777U);
    archive_entry_set_uid(entry.get(), status.st_uid);
    archive_entry_set_gid(entry.get(), status.st_gid);
    archive_entry_set_mtime(entry.get(), std::max<time_t>(status.st_mtime, 0), 0);
    return entry;
}

// A stretch of a file: bytes to read, or a hole that reads as zeros and takes no room.
struct Region {
    uint64_t offset = 0;
    uint64_t length = 0;
    bool hole = false;
};

// The file's data and holes in order, as far as its file system tells them; all data where it can't.
std::vector<Region> regions_of(const Descriptor& file, uint64_t size) {
    const std::vector<Region> all_data{{.offset = 0, .length = size}};
    std::vector<Region> regions;
    for (uint64_t at = 0; at < size;) {
        const auto data = ::lseek(file.number(), static_cast<off_t>(at), SEEK_DATA);
        // No data after `at` is a hole to the end.
        if (data < 0 && errno != ENXIO) return all_data;
        const auto data_at = data < 0 ? size : std::min(static_cast<uint64_t>(data), size);
        if (data_at > at) regions.push_back({.offset = at, .length = data_at - at, .hole = true});
        if (data_at == size) break;
        const auto hole = ::lseek(file.number(), data, SEEK_HOLE);
        if (hole < 0) return all_data;
        const auto hole_at = std::min(static_cast<uint64_t>(hole), size);
        regions.push_back({.offset = data_at, .length = hole_at - data_at});
        at = hole_at;
    }
    return regions;
}

// Tells the archive where the data lies, when the file has a hole: the archive then holds only the data.
void describe_holes(archive_entry& entry, const std::vector<Region>& regions) {
    if (std::ranges::none_of(regions, &Region::hole)) return;
    bool any_data = false;
    for (const auto& region : regions) {
        if (region.hole) continue;
        archive_entry_sparse_add_entry(&entry, static_cast<int64_t>(region.offset),
                                       static_cast<int64_t>(region.length));
        any_data = true;
    }
    // A file that is all hole is still told as one, by an empty stretch at its end.
    if (!any_data) archive_entry_sparse_add_entry(&entry, archive_entry_size(&entry), 0);
}

}  // namespace

// The archive being written, and the file that it goes into as it is made.
struct ArchiveWriter::Output {
    Path path;
    Descriptor file;
    archive* writer = archive_write_new();
    // Why the file took no more bytes, which the archive's own message doesn't say.
    std::string failure;

    Output() = default;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output() { archive_write_free(writer); }

    static la_ssize_t write_out(archive* writer, void* self, const void* bytes, size_t size) {
        auto& output = *static_cast<Output*>(self);
        const auto written = write_all(output.file, std::string_view(static_cast<const char*>(bytes), size));
        if (written) return static_cast<la_ssize_t>(size);
        output.failure = fmt::format("{}: {}", output.path.native(), written.error().message);
        archive_set_error(writer, EIO, "%s", output.failure.c_str());
        return -1;
    }

    // A warning, such as a name that isn't UTF-8 and is kept as bytes, still leaves the entry whole.
    Result<void> check(int status) const {
        if (status >= ARCHIVE_WARN) return {};
        if (!failure.empty()) return fail(failure);
        const auto* message = archive_error_string(writer);
        return fail(fmt::format("couldn't write the archive: {}", message != nullptr ? message : "unknown failure"));
    }

    Result<void> write_header(archive_entry& entry) const {
        const Utf8Names names;
        return check(archive_write_header(writer, &entry));
    }

    Result<void> write(std::string_view bytes) const {
        const auto written = archive_write_data(writer, bytes.data(), bytes.size());
        return check(written < 0 ? static_cast<int>(written) : ARCHIVE_OK);
    }
};

Result<ArchiveWriter> ArchiveWriter::create(const Path& file) {
    auto output = std::make_unique<Output>();
    if (output->writer == nullptr) return fail("couldn't start the archive");
    output->path = file;
    output->file = Descriptor(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!output->file) return fail(system_error(file.native()));
    auto* writer = output->writer;
    const Utf8Names names;
    // A POSIX extended header only where the plain one can't hold a name, size, owner or hole.
    TRY(output->check(archive_write_set_format_pax_restricted(writer)));
    TRY(output->check(archive_write_add_filter_gzip(writer)));
    // The compression gives the file its pieces; padding the last would leave bytes after the gzip stream.
    TRY(output->check(archive_write_set_bytes_per_block(writer, 0)));
    TRY(output->check(archive_write_open2(writer, output.get(), nullptr, &Output::write_out, nullptr, nullptr)));
    return ArchiveWriter(std::move(output));
}

ArchiveWriter::ArchiveWriter(std::unique_ptr<Output> output) : output_(std::move(output)) {}
ArchiveWriter::ArchiveWriter(ArchiveWriter&&) noexcept = default;
ArchiveWriter& ArchiveWriter::operator=(ArchiveWriter&&) noexcept = default;
ArchiveWriter::~ArchiveWriter() = default;

Result<void> ArchiveWriter::add_tree(const Path& folder, std::string_view name,
                                     const std::function<bool()>& keep_going) {
    TRY(add_folder(folder, name));
    for (const auto& path : list_folder(folder)) {
        if (!keep_going()) return fail("the server is stopping");
        const auto below = fmt::format("{}/{}", name, path.filename().native());
        std::error_code error;
        const auto kind = std::filesystem::symlink_status(path, error).type();
        if (kind == std::filesystem::file_type::directory) {
            TRY(add_tree(path, below, keep_going));
        } else if (kind == std::filesystem::file_type::regular) {
            TRY(add_file(path, below, keep_going));
        }
    }
    return {};
}

Result<void> ArchiveWriter::add_folder(const Path& folder, std::string_view name) {
    struct stat status{};
    if (::stat(folder.c_str(), &status) != 0) return gone_or_failed(folder);
    const auto entry = entry_of(fmt::format("{}/", name), AE_IFDIR, status);
    TRY(output_->write_header(*entry));
    return output_->check(archive_write_finish_entry(output_->writer));
}

Result<void> ArchiveWriter::add_file(const Path& file, std::string_view name, const std::function<bool()>& keep_going) {
    const Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!in) return gone_or_failed(file);
    struct stat status{};
    if (::fstat(in.number(), &status) != 0) return fail(system_error(file.native()));
    const auto size = static_cast<uint64_t>(status.st_size);
    const auto regions = regions_of(in, size);
    const auto entry = entry_of(name, AE_IFREG, status);
    archive_entry_set_size(entry.get(), status.st_size);
    describe_holes(*entry, regions);
    TRY(output_->write_header(*entry));

    // The archive skips the zeros of a hole rather than storing them.
    static const std::array<char, piece_size> zeros{};
    std::string piece(piece_size, '\0');
    for (const auto& region : regions) {
        for (uint64_t done = 0; done < region.length;) {
            if (!keep_going()) return fail("the server is stopping");
            const auto wanted = static_cast<size_t>(std::min<uint64_t>(piece_size, region.length - done));
            if (region.hole) {
                TRY(output_->write(std::string_view(zeros.data(), wanted)));
                done += wanted;
                continue;
            }
            const auto count = ::pread(in.number(), piece.data(), wanted, static_cast<off_t>(region.offset + done));
            if (count < 0 && errno == EINTR) continue;
            if (count < 0) return fail(system_error(file.native()));
            // Files are replaced rather than rewritten, so the open one keeps its size; should it shrink all the
            // same, zeros make up the length that the header gave.
            if (count == 0) std::memset(piece.data(), 0, wanted);
            const auto taken = count == 0 ? wanted : static_cast<size_t>(count);
            TRY(output_->write(std::string_view(piece).substr(0, taken)));
            done += taken;
        }
    }
    return output_->check(archive_write_finish_entry(output_->writer));
}

Result<void> ArchiveWriter::finish() {
    return output_->check(archive_write_close(output_->writer));
}

}  // namespace quenro
