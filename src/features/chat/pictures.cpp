/*
 * Keeps chat pictures on disk and serves them. A picture arrives as a data address, is checked and
 * decoded, and is written under a temporary prefix and a random name. Once its message is stored,
 * a rename takes the prefix off; if the message is refused, the file is removed. What an earlier
 * run left hidden is settled by finish_kept_pictures, which asks the database whether a message
 * names the picture.
 */
#include "features/chat/pictures.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>

#include <fmt/core.h>

#include "app/data_folder.h"
#include "app/names.h"
#include "app/published_files.h"
#include "app/sites.h"
#include "base/base64.h"
#include "base/crypto.h"
#include "base/files.h"
#include "base/log.h"
#include "base/text.h"
#include "db/chat_messages.h"
#include "features/chat/chat.h"
#include "net/static_files.h"

namespace quenro::chat {
namespace {

// This is 8,388,608 bytes, compared with the decoded picture; its base64 text may be up to
// 11,184,812 characters long.
constexpr size_t most_picture_bytes = size_t{8} << 20U;

// One table serves both directions: keep_picture goes from media type to extension, and
// is_picture_name accepts only the extensions listed here.
struct PictureType {
    std::string_view media_type;
    std::string_view extension;
};

// No SVG: it can carry a script.
constexpr std::array<PictureType, 4> picture_types{{
    {.media_type = "image/png", .extension = "png"},
    {.media_type = "image/jpeg", .extension = "jpg"},
    {.media_type = "image/webp", .extension = "webp"},
    {.media_type = "image/gif", .extension = "gif"},
}};

// The hidden file lies in the same folder as the final one, so that showing it is a plain rename
// and no copy. finish_kept_pictures relies on the prefix coming first when it cuts the name back
// out.
Path hidden_path(const KeptPicture& picture) {
    return picture.folder / (std::string(TemporaryFolder::prefix) + picture.name);
}

// The extension is compared exactly, so a name ending in ".png" can pass and one ending in ".PNG"
// can't.
bool is_picture_name(std::string_view name) {
    const auto parts = split_last(name, ".");
    return parts && valid_id(parts->before) &&
           std::ranges::find(picture_types, parts->after, &PictureType::extension) != picture_types.end();
}

Reply get_chat_pic(AppState& state, const Request& request) {
    const auto& site = request.path_text("site");
    const auto& name = request.path_text("name");
    // Both come from the address and become parts of a path, so they are checked before a path is
    // made of them.
    if (!valid_id(site) || !is_picture_name(name)) return error_reply(404, "no");

    auto picture = serve_file(request, TRY(site_chat_dir(state, site)), name);
    if (!picture) return error_reply(404, "no");
    // A year, in seconds. A new picture gets a new random name, so a browser needn't ask again;
    // "private" keeps it out of shared caches.
    picture->headers.set("cache-control", "private, max-age=31536000");
    // The bytes are kept as sent, and may be a page with a script rather than a picture.
    serve_as_inert(*picture);
    return std::move(*picture);
}

}  // namespace

Checked<KeptPicture> keep_picture(AppState& state, std::string_view site, std::string_view data_address) {
    const auto parts = split_first(data_address, ";base64,");
    if (!parts) return error_reply(400, "A picture, please.");

    // From "data:image/png;base64,AAAA" this leaves "image/png". An address with a further
    // parameter, as in "data:image/png;name=x;base64,", leaves "image/png;name=x", which matches
    // no type and is refused.
    const auto media_type = strip_every_prefix(parts->before, "data:");
    const auto* type = std::ranges::find(picture_types, media_type, &PictureType::media_type);
    if (type == picture_types.end()) return error_reply(400, "A PNG, JPEG, WebP or GIF picture, please.");

    const auto bytes = base64_decode(parts->after);
    if (!bytes) return error_reply(400, "That picture couldn't be read.");
    if (bytes->size() > most_picture_bytes) return error_reply(413, "Pictures up to 8 MB.");

    KeptPicture kept{.folder = TRY(site_chat_dir(state, site)),
                     .name = fmt::format("{}.{}", random_token(), type->extension)};
    // Synced with its name, so that a message that is stored next never shows a picture that a power cut took.
    if (!make_folder(kept.folder) || !replace_file(hidden_path(kept), *bytes) || !sync_path(kept.folder)) {
        // The file may already be written, as when only the folder's sync failed, so it is removed
        // whichever step went wrong.
        drop_picture(kept);
        return error_reply(500, "The picture couldn't be kept.");
    }
    return kept;
}

namespace {

bool is_older_than_the_server(const AppState& state, const Path& path) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    // A file whose time can't be read counts as not older, and so is left alone.
    return !error && std::chrono::file_clock::to_sys(written) < state.started;
}

}  // namespace

Result<void> show_picture(const KeptPicture& picture) {
    return rename_path(hidden_path(picture), picture.folder / picture.name);
}

void drop_picture(const KeptPicture& picture) {
    (void)remove_path(hidden_path(picture));
}

void finish_kept_pictures(AppState& state, const User& owner) {
    std::shared_ptr<DesignerDb> db;
    for (const auto& folder : list_folder(designer_chat_dir(state.settings, owner.name))) {
        const auto site = folder.filename().native();
        for (const auto& path : list_folder(folder)) {
            // Those of this run wait for their message, which may come yet.
            if (!is_temporary(path) || !is_older_than_the_server(state, path)) continue;
            // Opened at the first leftover and used for all of the owner's sites; without
            // leftovers it isn't opened at all.
            if (!db) db = designer_db(state, owner.name);
            // Undoes hidden_path: with the prefix cut off, hidden_path(kept) gives this same path
            // again.
            const KeptPicture kept{.folder = folder,
                                   .name = path.filename().native().substr(TemporaryFolder::prefix.size())};
            // A leftover whose name isn't a picture's counts as not sent, without asking the
            // database, and is removed below.
            const auto is_sent = is_picture_name(kept.name) ? is_chat_picture_sent(*db, site, kept.name) : false;
            // One that can't be looked up stays for a later start.
            if (!is_sent) continue;
            const auto finished = *is_sent ? show_picture(kept) : remove_path(path);
            if (!finished)
                log_failure("couldn't finish the chat picture {}: {}", path.native(), finished.error().message);
        }
    }
}

void add_picture_routes(Router& routes) {
    routes.for_visitors().get("/api/chat/{site}/pic/{name}", get_chat_pic);
}

}  // namespace quenro::chat
