/*
 * Builds a ZIP archive in memory. Each file's local header, name and bytes go straight into the
 * archive, while its central header gathers in a second string. That directory follows the last
 * file, and the end record, which says where it starts, closes the archive. Sizes are checked
 * before anything is written, because the fields are narrowed without a check.
 */
#include "render/zip.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>

#include <zlib.h>

namespace quenro {
namespace {

// Written low byte first, so this one begins with the letters PK, as the other two do.
constexpr std::uint32_t local_header_signature = 0x04034B50;
constexpr std::uint32_t central_header_signature = 0x02014B50;
constexpr std::uint32_t end_record_signature = 0x06054B50;

// The fixed parts alone, signature included; names and contents are counted apart.
constexpr std::size_t local_header_size = 30;
constexpr std::size_t central_header_size = 46;
constexpr std::size_t end_record_size = 22;

constexpr std::uint16_t format_version = 20;
constexpr std::uint16_t utf8_name_flag = 0x0800;
constexpr std::uint16_t method_stored = 0;
constexpr std::uint16_t midnight = 0;
// The year since 1980, the month and the day in 7, 4 and 5 bits: 46 * 512 + 1 * 32 + 1 = 0x5C21.
constexpr std::uint16_t first_of_january_2026 = 0x5C21;

constexpr std::size_t max_count = std::numeric_limits<std::uint16_t>::max();
constexpr std::size_t max_archive_size = std::numeric_limits<std::uint32_t>::max();

// Low byte first on any machine; bits beyond the field's width are dropped.
template <std::unsigned_integral Field>
void put(std::string& out, std::uint64_t value) {
    for (std::size_t byte = 0; byte < sizeof(Field); ++byte) out += static_cast<char>(value >> (8 * byte));
}

// The fields that a file's local header and its central header share.
std::string describe(const SiteFile& file) {
    std::string fields;
    put<std::uint16_t>(fields, format_version);
    put<std::uint16_t>(fields, utf8_name_flag);
    put<std::uint16_t>(fields, method_stored);
    put<std::uint16_t>(fields, midnight);
    put<std::uint16_t>(fields, first_of_january_2026);
    put<std::uint32_t>(fields, crc32_z(0, reinterpret_cast<const Bytef*>(file.bytes.data()), file.bytes.size()));
    put<std::uint32_t>(fields, file.bytes.size());  // compressed
    put<std::uint32_t>(fields, file.bytes.size());  // uncompressed
    put<std::uint16_t>(fields, file.path.size());
    put<std::uint16_t>(fields, 0);  // length of the extra field
    return fields;
}

// The central header comes first because the archive's size is then still the offset of this
// file's local header. After a first file "a.txt" of 10 bytes, the next offset is 30 + 5 + 10 =
// 45.
void add_file(std::string& archive, std::string& directory, const SiteFile& file) {
    const auto description = describe(file);

    put<std::uint32_t>(directory, central_header_signature);
    put<std::uint16_t>(directory, format_version);
    directory += description;
    put<std::uint16_t>(directory, 0);  // length of the comment
    put<std::uint16_t>(directory, 0);  // disk
    put<std::uint16_t>(directory, 0);  // internal attributes
    put<std::uint32_t>(directory, 0);  // external attributes
    put<std::uint32_t>(directory, archive.size());
    directory += file.path;

    put<std::uint32_t>(archive, local_header_signature);
    archive += description;
    archive += file.path;
    archive += file.bytes;
}

void add_directory(std::string& archive, const std::string& directory, std::size_t file_count) {
    // Taken before the directory is appended, as the end record needs its start.
    const auto offset = archive.size();
    archive += directory;

    put<std::uint32_t>(archive, end_record_signature);
    put<std::uint16_t>(archive, 0);           // this disk
    put<std::uint16_t>(archive, 0);           // the directory's disk
    put<std::uint16_t>(archive, file_count);  // on this disk
    put<std::uint16_t>(archive, file_count);  // in all
    put<std::uint32_t>(archive, directory.size());
    put<std::uint32_t>(archive, offset);
    put<std::uint16_t>(archive, 0);  // length of the comment
}

// The exact size: a name counts twice, once in each header, so "a.txt" with 10 bytes makes 22 + 30
// + 46 + 10 + 10 = 118. Offsets and the directory's size are below the total, so one limit covers
// them.
Result<std::size_t> archive_size(std::span<const SiteFile> files) {
    if (files.size() > max_count) return fail("too many files for a ZIP archive");

    std::size_t size = end_record_size;
    for (const auto& file : files) {
        if (file.path.size() > max_count) return fail("a file name is too long for a ZIP archive");
        size += local_header_size + central_header_size + 2 * file.path.size() + file.bytes.size();
    }
    if (size > max_archive_size) return fail("too much data for a ZIP archive");
    return size;
}

}  // namespace

Result<std::string> zip_store(std::span<const SiteFile> files) {
    std::string archive;
    // With the whole size reserved, appending doesn't move the archive. No files leave just the 22
    // bytes of the end record.
    archive.reserve(TRY(archive_size(files)));

    std::string directory;
    for (const auto& file : files) add_file(archive, directory, file);
    add_directory(archive, directory, files.size());
    return archive;
}

}  // namespace quenro
