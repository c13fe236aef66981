/*
 * Rewrites the addresses that designers enter into ones that pages can use. Links pass through a
 * check for script addresses, after any rewriting to a file name. Video addresses are searched for
 * an id, and the player's address is built from that id alone, so nothing else of the original
 * gets into it.
 */
#include "render/links.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include <fmt/format.h>

#include "base/text.h"

namespace quenro {
namespace {

constexpr std::size_t max_video_id_length = 32;

constexpr auto youtube_markers = std::to_array<std::string_view>(
    {"youtu.be/", "youtube.com/embed/", "youtube.com/live/", "youtube.com/shorts/", "youtube-nocookie.com/embed/"});
// The longer marker must come first, because it contains the shorter one:
// "player.vimeo.com/video/123" would otherwise give "video" as its id.
constexpr auto vimeo_markers = std::to_array<std::string_view>({"player.vimeo.com/video/", "vimeo.com/"});

// Browsers pass over controls and spaces in a scheme, and ignore its case.
bool runs_script(std::string_view address) {
    // Holds what is still to be matched. Skipped characters leave it as it is, so "Java", a line
    // break and "Script:" still match in full.
    std::string_view expected = "javascript:";
    for (const char character : address) {
        if (static_cast<unsigned char>(character) <= ' ' || character == '\x7f') continue;
        if (ascii_lower(character) != expected.front()) return false;
        expected.remove_prefix(1);
        if (expected.empty()) return true;
    }
    return false;
}

// The path segment after the first of the markers that the address holds.
std::string_view segment_after(std::string_view address, std::span<const std::string_view> markers) {
    // The order of the markers decides, not their place in the address.
    for (const auto marker : markers) {
        if (const auto halves = split_first(address, marker)) return before_any(halves->after, "?/&#");
    }
    return {};
}

std::string_view youtube_id(std::string_view address) {
    if (!address.contains("youtube.com/watch")) return segment_after(address, youtube_markers);

    // On a watch page the id is a parameter that may stand anywhere in the query:
    // "watch?list=x&v=abc" is cut into pieces, and "v=abc" gives "abc".
    for (const auto piece : split_any(address, "?&")) {
        if (const auto id = strip_prefix(piece, "v=")) return *id;
    }
    return {};
}

// The id goes into the player's address unescaped, so its length and characters are limited here.
bool is_video_id(std::string_view id, bool (*allowed)(char32_t)) {
    return !id.empty() && id.size() <= max_video_id_length && std::ranges::all_of(id, allowed);
}

bool is_youtube_id_character(char32_t character) {
    return is_ascii_alphanumeric(character) || character == '-' || character == '_';
}

}  // namespace

// The result is a view of the caller's text or of a literal, so the caller's text must outlive it.
std::string_view harmless_address(std::string_view address) {
    return runs_script(address) ? "#" : address;
}

std::string page_file_link(std::string_view address, Links links) {
    if (address.empty()) return "#";
    if (links == Links::AsWritten || !address.starts_with('/')) return std::string(harmless_address(address));

    // The path is a beginning of the address, so its size is also where the query or fragment
    // starts. The slashes are trimmed only for the file name: "/shop/?tab=2" gives
    // "shop.html?tab=2".
    const auto path = before_any(address, "?#");
    const auto name = trim(path, "/");
    const auto link = fmt::format("{}.html{}", name.empty() ? "index" : name, address.substr(path.size()));
    // Without its slash, "/javascript:..." has a scheme.
    return std::string(harmless_address(link));
}

std::optional<std::string> embed_video_url(std::string_view address) {
    address = trim(address);
    if (const auto id = youtube_id(address); is_video_id(id, is_youtube_id_character)) {
        return fmt::format("https://www.youtube-nocookie.com/embed/{}?rel=0", id);
    }
    // Vimeo's ids are digits only, which also turns away its other pages: "vimeo.com/channels/x"
    // yields "channels" and so no player.
    if (const auto id = segment_after(address, vimeo_markers); is_video_id(id, is_ascii_digit)) {
        return fmt::format("https://player.vimeo.com/video/{}", id);
    }
    return std::nullopt;
}

}  // namespace quenro
