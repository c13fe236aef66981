#include "features/cloud/account_export.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <span>
#include <utility>

#include <fmt/format.h>

#include "app/data_folder.h"
#include "app/names.h"
#include "app/sites.h"
#include "base/base64.h"
#include "base/crypto.h"
#include "base/log.h"
#include "base/text.h"
#include "db/copies.h"
#include "db/projects.h"
#include "features/cloud/form_addresses.h"
#include "json/writer.h"

namespace quenro::cloud {
namespace {

constexpr const char* no_database = "no database in the cloud's answer";

// Bytes of the copy that the answer takes in at a time: a multiple of 3, so that only the last of them ends in padding.
constexpr size_t copy_bytes_per_piece = size_t{3} << 18U;

// Writes the account's database, as it is at one instant, into a new file of the temporary folder, and names it.
Result<Path> copy_database(AppState& state, const User& user) {
    auto lock = state.designers.lock(user.name);
    // This makes the file of an account that has never saved anything.
    TRY(user_db(state, user.id)->check_open());
    ReadingDb database(state.designers.database_file_of(user.name));
    lock.unlock();

    const auto folder = state.settings.data_dir / temporary_dir_name;
    TRY(make_folder(folder));
    auto copy = folder / fmt::format("export-{}-{}.db", user.id, random_token());
    if (const auto copied = vacuum_main_into(database, copy); !copied) {
        (void)remove_database(copy);
        return fail(copied.error().message);
    }
    return copy;
}

// Appends the file in base64 to `out`, which has room for it, a piece at a time: a copy of a large account would
// otherwise be held whole beside its answer.
Result<void> append_base64_of(const Path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    std::string piece(copy_bytes_per_piece, '\0');
    while (in) {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        const auto count = static_cast<size_t>(in.gcount());
        out += base64_encode(std::string_view(piece).substr(0, count));
    }
    if (!in.eof()) return fail("couldn't read the copy");
    return {};
}

size_t base64_length(uintmax_t bytes) {
    return static_cast<size_t>((bytes + 2) / 3 * 4);
}

// A chat picture as the answer holds it: under its site's folder and its file's name.
struct ExportedPicture {
    std::string key;
    Path file;
    uintmax_t bytes = 0;
};

// In the order in which an object's members are written, that of their keys' bytes; of two with one key, which two
// file names can give once made valid text, the later stays.
std::vector<ExportedPicture> chat_pictures(const Path& chat_dir) {
    std::vector<ExportedPicture> pictures;
    for (const auto& site_folder : list_folder(chat_dir)) {
        for (const auto& file : list_folder(site_folder)) {
            std::error_code failed;
            const auto bytes = std::filesystem::file_size(file, failed);
            if (failed) continue;
            pictures.push_back(
                {.key = lossy_utf8((site_folder.filename() / file.filename()).native()), .file = file, .bytes = bytes});
        }
    }
    std::ranges::stable_sort(pictures, {}, &ExportedPicture::key);
    const auto kept = std::ranges::unique(pictures.rbegin(), pictures.rend(), {}, &ExportedPicture::key);
    pictures.erase(pictures.begin(), kept.begin().base());
    return pictures;
}

size_t answer_bytes(uintmax_t copy_bytes, std::span<const ExportedPicture> pictures, const std::string& user) {
    constexpr size_t around = 64;  // the keys and punctuation of the answer
    size_t bytes = around + base64_length(copy_bytes) + user.size();
    for (const auto& picture : pictures) bytes += picture.key.size() + base64_length(picture.bytes) + 8;
    return bytes;
}

// Each picture that can be read, one at a time, as the writer writes an object of them.
void append_pictures(std::span<const ExportedPicture> pictures, std::string& out) {
    out.push_back('{');
    bool is_first = true;
    for (const auto& picture : pictures) {
        const auto bytes = read_file(picture.file);
        if (!bytes) continue;
        if (!std::exchange(is_first, false)) out.push_back(',');
        out.append(json::write(json::Value(picture.key))).append(":\"").append(base64_encode(*bytes)).push_back('"');
    }
    out.push_back('}');
}

// The answer's text, as the JSON writer writes the object that the header shows (keys in order), with the copy's
// and the pictures' bytes in it.
Result<std::string> exported_text(const Path& copy, const Path& chat_dir, const std::string& user) {
    std::error_code failed;
    const auto copy_bytes = std::filesystem::file_size(copy, failed);
    if (failed) return fail(failed.message());
    const auto pictures = chat_pictures(chat_dir);

    std::string answer;
    answer.reserve(answer_bytes(copy_bytes, pictures, user));
    answer.append(R"({"chat":)");
    append_pictures(pictures, answer);
    answer.append(R"(,"db":")");
    TRY(append_base64_of(copy, answer));
    answer.append(R"(","user":)").append(user).push_back('}');
    return answer;
}

Result<Credentials> read_account(const json::Value& row, Role role) {
    const auto id = row["id"].as_i64();
    if (!id || !row["name"].is_string() || !row["hash"].is_string()) return fail("no account in the cloud's answer");

    const User user{.id = *id, .name = row["name"].string_or(), .admin = role == Role::Admin};
    if (!valid_id(user.name)) return fail("an odd account name");
    return Credentials{.user = user, .hash = row["hash"].string_or()};
}

Result<void> install_database(AppState& state, const std::string& name, std::string_view bytes) {
    const auto file = state.designers.database_file_of(name);
    TRY(state.designers.while_closed(name, [&]() -> Result<void> {
        TRY(remove_database(file));
        return replace_file(file, bytes);
    }));

    const auto db = designer_db(state, name);
    if (!is_intact(*db)) return fail(no_database);
    TRY(adopt_copied_database(*db, forms_prefix(state.settings.cloud_url), forms_prefix(state.settings.public_url)));
    return {};
}

// Nothing unless the key is a site's id, "/" and a plain file name.
std::optional<Path> picture_file(const Path& chat_dir, std::string_view key) {
    const auto parts = split_first(key, "/");
    if (!parts || !valid_id(parts->before)) return std::nullopt;
    if (parts->after.empty() || parts->after.starts_with('.') || parts->after.contains('/')) return std::nullopt;
    return join_inside(chat_dir, key);
}

void install_chat_pictures(const Path& chat_dir, const json::Value& pictures) {
    for (const auto& [key, encoded] : pictures.members()) {
        const auto file = picture_file(chat_dir, key);
        const auto bytes = base64_decode(encoded.as_string().value_or(""));
        if (!file || !bytes) continue;
        if (const auto written = write_file(*file, *bytes); !written) {
            log_failure("couldn't write the chat picture {}: {}", key, written.error().message);
        }
    }
}

Result<void> register_account(AppState& state, const Credentials& account, std::optional<std::string_view> email) {
    const auto& user = account.user;
    const auto sites = TRY(project_ids(*designer_db(state, user.name), user.id));
    return state.core_db.transaction([&]() -> Result<void> {
        TRY(insert_user_with_id(state.core_db, account, email));
        for (const auto& site : sites) TRY(insert_site_owner(state.core_db, site, user.id));
        return {};
    });
}

}  // namespace

Result<std::string> export_account(AppState& state, const User& user) {
    const auto copy = copy_database(state, user);
    auto answer = [&]() -> Result<std::string> {
        if (!copy) return std::unexpected(copy.error());
        const auto user_row = json::write(TRY(exported_user_row(state.core_db, user.id)));
        return exported_text(*copy, designer_chat_dir(state.settings, user.name), user_row);
    }();
    if (copy) (void)remove_database(*copy);
    if (!answer) {
        log_failure("couldn't copy the database of {}: {}", user.name, answer.error().message);
        return fail("couldn't copy the database");
    }
    return answer;
}

Result<User> install_account(AppState& state, const json::Value& exported, Role role) {
    const auto account = TRY(read_account(exported["user"], role));
    const auto& name = account.user.name;
    const auto database = base64_decode(exported["db"].as_string().value_or(""));
    if (!database) return fail(no_database);

    const auto lock = state.designers.lock(name);
    // The account comes last: once it exists, connecting can't be tried again.
    const auto installed = [&]() -> Result<void> {
        TRY(install_database(state, name, *database));
        install_chat_pictures(designer_chat_dir(state.settings, name), exported["chat"]);
        return register_account(state, account, exported["user"]["email"].as_string());
    }();
    if (installed) return account.user;

    // An admin who starts fresh under the same name mustn't inherit what was left.
    (void)state.designers.while_closed(name, [&] { return remove_database(state.designers.database_file_of(name)); });
    return std::unexpected(installed.error());
}

}  // namespace quenro::cloud
