#include "serve/archive.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace quenro {
namespace {

constexpr size_t block_size = 512;
constexpr size_t piece_size = size_t{1} << 20U;
constexpr size_t name_field_size = 100;
// The largest size that the header's octal field holds.
constexpr uint64_t most_plain_size = (uint64_t{1} << 33U) - 1;

enum class EntryKind : char { File = '0', Folder = '5', Extended = 'x' };

struct Entry {
    std::string name;
    EntryKind kind = EntryKind::File;
    uint64_t size = 0;
    unsigned mode = 0;
    unsigned owner = 0;
    unsigned group = 0;
    int64_t modified = 0;
};

// Octal digits right-aligned in the field, ending in a NUL.
void put_number(char* field, size_t width, uint64_t value) {
    const auto digits = fmt::format("{:0{}o}", value, width - 1);
    std::memcpy(field, digits.data(), width - 1);
}

void put_text(char* field, size_t width, std::string_view text) {
    std::memcpy(field, text.data(), std::min(width, text.size()));
}

// The plain header: its fields at their places, as POSIX lays them out.
std::array<char, block_size> header_of(const Entry& entry) {
    std::array<char, block_size> header{};
    put_text(&header[0], name_field_size, entry.name);
    put_number(&header[100], 8, entry.mode);
    put_number(&header[108], 8, entry.owner);
    put_number(&header[116], 8, entry.group);
    put_number(&header[124], 12, std::min(entry.size, most_plain_size));
    put_number(&header[136], 12, static_cast<uint64_t>(std::max<int64_t>(entry.modified, 0)));
    header[156] = static_cast<char>(entry.kind);
    put_text(&header[257], 6, std::string_view("ustar\0", 6));
    put_text(&header[263], 2, "00");

    // Summed with its own field taken as spaces.
    std::memset(&header[148], ' ', 8);
    unsigned sum = 0;
    for (const char byte : header) sum += static_cast<unsigned char>(byte);
    put_number(&header[148], 7, sum);
    return header;
}

// "LENGTH key=value\n", where the length counts itself.
std::string extended_record(std::string_view key, std::string_view value) {
    const auto rest = key.size() + value.size() + 3;
    auto length = rest + fmt::formatted_size("{}", rest);
    if (fmt::formatted_size("{}", length) + rest != length) ++length;
    return fmt::format("{} {}={}\n", length, key, value);
}

// What the plain header can't hold, said by an extended header before it.
std::string extended_records(const Entry& entry) {
    std::string records;
    if (entry.name.size() > name_field_size) records += extended_record("path", entry.name);
    if (entry.size > most_plain_size) records += extended_record("size", fmt::format("{}", entry.size));
    return records;
}

std::string system_error(std::string_view doing) {
    return fmt::format("{}: {}", doing, std::strerror(errno));
}

// What has gone since its folder was listed is no failure.
Result<void> gone_or_failed(const Path& path) {
    if (errno == ENOENT) return {};
    return fail(system_error(path.native()));
}

}  // namespace

// The file and the compression into it.
struct ArchiveWriter::Output {
    Descriptor file;
    z_stream stream{};
    std::string compressed = std::string(piece_size, '\0');

    ~Output() { deflateEnd(&stream); }

    Result<void> write(std::string_view bytes, int flush = Z_NO_FLUSH) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        stream.avail_in = static_cast<uInt>(bytes.size());
        do {
            stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
            stream.avail_out = static_cast<uInt>(compressed.size());
            if (deflate(&stream, flush) == Z_STREAM_ERROR) return fail("couldn't compress the archive");
            TRY(write_all(file, std::string_view(compressed).substr(0, compressed.size() - stream.avail_out)));
        } while (stream.avail_out == 0 || stream.avail_in > 0);
        return {};
    }

    Result<void> pad(uint64_t written) {
        static constexpr std::array<char, block_size> zeros{};
        const auto rest = (block_size - written % block_size) % block_size;
        return write(std::string_view(zeros.data(), rest));
    }

    Result<void> write_header(const Entry& entry) {
        if (const auto records = extended_records(entry); !records.empty()) {
            const Entry extended{.name = "./PaxHeaders/" + Path(entry.name).filename().string().substr(0, 80),
                                 .kind = EntryKind::Extended,
                                 .size = records.size(),
                                 .mode = 0644,
                                 .modified = entry.modified};
            const auto header = header_of(extended);
            TRY(write(std::string_view(header.data(), header.size())));
            TRY(write(records));
            TRY(pad(records.size()));
        }
        const auto header = header_of(entry);
        return write(std::string_view(header.data(), header.size()));
    }
};

Result<ArchiveWriter> ArchiveWriter::create(const Path& file) {
    auto output = std::make_unique<Output>();
    output->file = Descriptor(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!output->file) return fail(system_error(file.native()));
    // 16 more than the window's bits asks for the gzip wrapper, as `gzip` writes it.
    constexpr int window_bits = 15 + 16;
    constexpr int memory_level = 8;
    if (deflateInit2(&output->stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, window_bits, memory_level,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        return fail("couldn't start compressing the archive");
    }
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
    return output_->write_header({.name = fmt::format("{}/", name),
                                  .kind = EntryKind::Folder,
                                  .mode = status.st_mode & 07777U,
                                  .owner = status.st_uid,
                                  .group = status.st_gid,
                                  .modified = status.st_mtime});
}

Result<void> ArchiveWriter::add_file(const Path& file, std::string_view name, const std::function<bool()>& keep_going) {
    const Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!in) return gone_or_failed(file);
    struct stat status{};
    if (::fstat(in.number(), &status) != 0) return fail(system_error(file.native()));
    const auto size = static_cast<uint64_t>(status.st_size);
    TRY(output_->write_header({.name = std::string(name),
                               .kind = EntryKind::File,
                               .size = size,
                               .mode = status.st_mode & 07777U,
                               .owner = status.st_uid,
                               .group = status.st_gid,
                               .modified = status.st_mtime}));

    // Files are replaced rather than rewritten, so the open one keeps its size; should it shrink all the same, zeros
    // make up the length that the header gave.
    std::string piece(piece_size, '\0');
    for (uint64_t done = 0; done < size;) {
        if (!keep_going()) return fail("the server is stopping");
        const auto wanted = static_cast<size_t>(std::min<uint64_t>(piece.size(), size - done));
        const auto count = ::read(in.number(), piece.data(), wanted);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return fail(system_error(file.native()));
        if (count == 0) std::memset(piece.data(), 0, wanted);
        const auto taken = count == 0 ? wanted : static_cast<size_t>(count);
        TRY(output_->write(std::string_view(piece).substr(0, taken)));
        done += taken;
    }
    return output_->pad(size);
}

Result<void> ArchiveWriter::finish() {
    // Two empty blocks end the archive.
    static constexpr std::array<char, 2 * block_size> end{};
    return output_->write(std::string_view(end.data(), end.size()), Z_FINISH);
}

}  // namespace quenro
