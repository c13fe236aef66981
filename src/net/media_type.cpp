/*
 * Finds the content type for a file name by taking what follows the last dot, in lower case, and
 * searching a fixed table from top to bottom. The table is the only data, so supporting another
 * kind of file takes just one more row.
 */
#include "net/media_type.h"

#include <algorithm>
#include <iterator>

#include "base/text.h"

namespace quenro {
namespace {

struct MediaType {
    std::string_view extension;
    std::string_view type;
};

// Extensions stand here without their dot and in lower case, since the lookup lowers only the
// file's side; a row for "PNG" would never match. If an extension appeared twice, the first row
// would win.
constexpr MediaType media_types[] = {
    // Pages and data
    {"html", "text/html; charset=utf-8"},
    {"htm", "text/html; charset=utf-8"},
    {"css", "text/css; charset=utf-8"},
    {"js", "text/javascript; charset=utf-8"},
    {"mjs", "text/javascript; charset=utf-8"},
    {"txt", "text/plain; charset=utf-8"},
    {"md", "text/markdown; charset=utf-8"},
    {"csv", "text/csv; charset=utf-8"},
    {"ics", "text/calendar; charset=utf-8"},
    {"vtt", "text/vtt; charset=utf-8"},
    {"json", "application/json"},
    {"map", "application/json"},
    {"webmanifest", "application/manifest+json"},
    {"xml", "application/xml"},
    {"wasm", "application/wasm"},
    {"pdf", "application/pdf"},
    // Pictures and models
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"webp", "image/webp"},
    {"avif", "image/avif"},
    {"bmp", "image/bmp"},
    {"svg", "image/svg+xml"},
    {"ico", "image/x-icon"},
    {"glb", "model/gltf-binary"},
    {"gltf", "model/gltf+json"},
    // Sound and video
    {"mp3", "audio/mpeg"},
    {"m4a", "audio/mp4"},
    {"ogg", "audio/ogg"},
    {"wav", "audio/wav"},
    {"mp4", "video/mp4"},
    {"m4v", "video/mp4"},
    {"mov", "video/quicktime"},
    {"ogv", "video/ogg"},
    {"webm", "video/webm"},
    // Fonts
    {"woff", "font/woff"},
    {"woff2", "font/woff2"},
    {"ttf", "font/ttf"},
    {"otf", "font/otf"},
    // Downloads
    {"zip", "application/zip"},
    {"gz", "application/gzip"},
    {"tar", "application/x-tar"},
    {"sh", "application/x-sh"},
};

}  // namespace

std::string_view media_type_of(std::string_view file_name) {
    const auto halves = split_last(file_name, ".");
    // "archive.tar.gz" gives "gz" and "README" gives an empty extension, which no row has, so it
    // ends at the fallback.
    const auto extension = halves ? ascii_lower(halves->after) : "";
    const auto* found = std::ranges::find(media_types, extension, &MediaType::extension);
    // Either result views a string literal, so callers may keep it after `file_name` is gone.
    return found == std::end(media_types) ? "application/octet-stream" : found->type;
}

}  // namespace quenro
