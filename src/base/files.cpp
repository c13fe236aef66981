/*
 * Reads, writes, syncs and swaps files and folders, handing failures back as a `Result`.
 * `replace_file` and `replace_folder` put finished content in place by renaming, so a live path
 * isn't written piece by piece. Temporary names share one prefix, by which `is_temporary` knows
 * them later. `replace_folder` doesn't sync, so a new folder that must outlast a power cut needs
 * `sync_tree` first.
 */
#include "base/files.h"

#include <algorithm>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>

#include "base/crypto.h"
#include "base/text.h"

namespace quenro {
namespace {

namespace fs = std::filesystem;

Result<void> as_result(const std::error_code& error) {
    if (error) return fail(error.message());
    return {};
}

Path temporary_path_in(const Path& folder) {
    // 16 hex digits are 64 random bits, enough to keep two writers in one folder apart.
    return folder / (std::string(TemporaryFolder::prefix) + random_token().substr(0, 16));
}

Result<void> make_parent_folder(const Path& path) {
    return path.has_parent_path() ? make_folder(path.parent_path()) : Result<void>();
}

Result<Descriptor> write_open_file(const Path& path, std::string_view bytes, Readers readers) {
    TRY(make_parent_folder(path));
    // The mode counts only when open creates the file, and the umask may still take bits from it.
    // A file that exists keeps its own mode.
    const mode_t mode = readers == Readers::OwnerOnly ? 0600 : 0666;
    Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode));
    if (!file) return fail_with_errno();
    TRY(write_all(file, bytes));
    return file;
}

template <class Iterator>
std::vector<Path> sorted_entries(const Path& folder) {
    std::vector<Path> paths;
    std::error_code error;
    // An error ends the walk and keeps the entries found so far; a folder that can't be opened
    // gives none.
    for (Iterator entry(folder, error); !error && entry != Iterator(); entry.increment(error)) {
        paths.push_back(entry->path());
    }
    std::ranges::sort(paths);
    return paths;
}

}  // namespace

std::optional<Path> join_inside(const Path& folder, std::string_view relative) {
    auto path = join_inside_as_text(folder, relative);
    if (!path) return std::nullopt;
    return Path(std::move(*path));
}

std::optional<std::string> join_inside_as_text(const Path& folder, std::string_view relative) {
    if (relative.starts_with('/') || relative.contains('\\') || relative.contains('\0')) return std::nullopt;

    std::string path = folder.native();
    // Under "/srv/site", "a//./b" gives "/srv/site/a/b", and an empty text gives the folder
    // itself. "a/../b" is refused although it would stay inside, as parts are never resolved
    // against each other.
    for (const auto part : split(relative, "/")) {
        if (part == "..") return std::nullopt;
        if (part.empty() || part == ".") continue;
        // With an empty folder the result stays relative; a "/" added there would make it
        // absolute.
        if (!path.empty() && !path.ends_with('/')) path += '/';
        path += part;
    }
    return path;
}

bool is_file(const Path& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

bool is_folder(const Path& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

std::vector<Path> list_folder(const Path& folder) {
    return sorted_entries<fs::directory_iterator>(folder);
}

std::vector<Path> list_files_below(const Path& folder) {
    auto paths = sorted_entries<fs::recursive_directory_iterator>(folder);
    std::erase_if(paths, [](const Path& path) { return !is_file(path); });
    return paths;
}

Result<std::string> read_file(const Path& path) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status{};
    if (!file || ::fstat(file.number(), &status) != 0) return fail_with_errno();

    // The size is only a hint: a pipe has none, and a file may grow.
    std::string bytes(static_cast<size_t>(status.st_size) + 1, '\0');
    for (size_t filled = 0;;) {
        // Room for at least one byte is needed, or read would give 0 and look like the end. A
        // 10-byte file gets an 11-byte buffer: one read fills 10, and the next finds the end
        // without growing it.
        if (filled == bytes.size()) bytes.resize(2 * filled);
        const auto count = ::read(file.number(), &bytes[filled], bytes.size() - filled);
        if (count < 0 && errno != EINTR) return fail_with_errno();
        if (count > 0) filled += static_cast<size_t>(count);
        if (count == 0) {
            bytes.resize(filled);
            return bytes;
        }
    }
}

Result<void> write_file(const Path& path, std::string_view bytes) {
    TRY(write_open_file(path, bytes, Readers::Anyone));
    return {};
}

Result<Descriptor> open_nameless_file(const Path& folder) {
    TRY(make_folder(folder));
    const auto path = temporary_path_in(folder);
    Descriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    // Once unlinked, the file has no name, but its bytes stay until the descriptor closes, even if
    // that is because the process was killed.
    if (!file || ::unlink(path.c_str()) != 0) return fail_with_errno();
    return file;
}

Result<void> write_all(const Descriptor& file, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto written = ::write(file.number(), bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) return fail_with_errno();
        if (written > 0) bytes.remove_prefix(static_cast<size_t>(written));
    }
    return {};
}

Result<void> replace_file(const Path& path, std::string_view bytes, Readers readers) {
    // The staged file lies in the same folder, since a rename can't cross file systems.
    const auto staged = temporary_path_in(path.parent_path());
    auto replaced = [&]() -> Result<void> {
        const auto file = TRY(write_open_file(staged, bytes, readers));
        // The sync must come before the rename: the other way round, a crash could leave the live
        // name on bytes that never reached the disk.
        if (::fsync(file.number()) != 0) return fail_with_errno();
        return rename_path(staged, path);
    }();
    if (!replaced) ::unlink(staged.c_str());
    return replaced;
}

Result<void> make_folder(const Path& folder, Readers readers) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (!error && readers == Readers::OwnerOnly) fs::permissions(folder, fs::perms::owner_all, error);
    return as_result(error);
}

Result<void> rename_path(const Path& from, const Path& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) return fail_with_errno();
    return {};
}

Result<void> remove_path(const Path& path) {
    std::error_code error;
    fs::remove_all(path, error);
    return as_result(error);
}

Result<void> sync_path(const Path& path) {
    const Descriptor opened(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    // Some file systems can't sync a folder, and say so with EINVAL.
    if (!opened || (::fsync(opened.number()) != 0 && errno != EINVAL)) return fail_with_errno();
    return {};
}

Result<void> sync_tree(const Path& folder) {
    // Each sync waits for the disk. Past this many, it is quicker to wait once, if for other programs' files too.
    constexpr size_t most_synced_singly = 1000;

    const auto paths = sorted_entries<fs::recursive_directory_iterator>(folder);
    if (paths.size() > most_synced_singly) {
        const Descriptor opened(::open(folder.c_str(), O_RDONLY | O_CLOEXEC));
        if (!opened || ::syncfs(opened.number()) != 0) return fail_with_errno();
        return {};
    }

    for (const auto& path : paths) TRY(sync_path(path));
    // The walk doesn't list `folder` itself, so it is synced here.
    return sync_path(folder);
}

Result<void> replace_folder(const Path& staged, const Path& live) {
    if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, live.c_str(), RENAME_EXCHANGE) == 0) return {};
    // Either path may be the missing one. If it is `live`, a plain rename will do; if it is
    // `staged`, that rename fails in turn.
    if (errno == ENOENT) {
        TRY(make_parent_folder(live));
        return rename_path(staged, live);
    }
    if (errno != EINVAL && errno != ENOSYS) return fail_with_errno();

    // Network file systems can't exchange. There the folder is missing between two renames.
    const auto aside = temporary_path_in(staged.parent_path());
    // Three renames make the swap: `live` to `aside`, `staged` to `live`, `aside` to `staged`. If
    // the second fails, the third moves the old folder back instead, and the caller gets the
    // second's failure.
    TRY(rename_path(live, aside));
    auto moved = rename_path(staged, live);
    (void)rename_path(aside, moved ? staged : live);
    return moved;
}

bool is_temporary(const Path& path) {
    return path.filename().native().starts_with(TemporaryFolder::prefix);
}

Result<TemporaryFolder> TemporaryFolder::make_in(const Path& parent) {
    auto path = temporary_path_in(parent);
    TRY(make_folder(path));
    return TemporaryFolder(std::move(path));
}

TemporaryFolder::~TemporaryFolder() {
    // A moved-from object has an empty path and removes nothing. A failure is dropped, as a
    // destructor can't return it.
    if (!path_.empty()) (void)remove_path(path_);
}

}  // namespace quenro
