#pragma once

// Files and folders without exceptions. A failure's message is the system's ("Permission denied"); the caller
// knows what it was doing and says so.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/descriptor.h"
#include "base/result.h"

namespace quenro {

using Path = std::filesystem::path;

// The one way to put an outsider's path under a folder of ours. `relative` has "/" between its parts; empty
// and "." parts are skipped. Gives nothing when it is absolute, or holds a ".." part, a backslash or NUL.
std::optional<Path> join_inside(const Path& folder, std::string_view relative);
// The same as text, for a caller that only opens it: making a `Path` splits it into parts.
std::optional<std::string> join_inside_as_text(const Path& folder, std::string_view relative);

bool is_file(const Path& path);
bool is_folder(const Path& path);
// What a folder holds, in name order; empty when it can't be read.
std::vector<Path> list_folder(const Path& folder);
// The regular files at any depth, in path order.
std::vector<Path> list_files_below(const Path& folder);

Result<std::string> read_file(const Path& path);
// Writes in place, making the folders above it. For a file that nobody can be reading yet.
Result<void> write_file(const Path& path, std::string_view bytes);

// An empty file to write and read, on the disk of `folder`, which is made if missing. It is gone once it is closed.
Result<Descriptor> open_nameless_file(const Path& folder);
Result<void> write_all(const Descriptor& file, std::string_view bytes);

enum class Readers { Anyone, OwnerOnly };
// Writes beside the file, syncs and renames: a reader, or a start after a crash, finds the old bytes or the new.
Result<void> replace_file(const Path& path, std::string_view bytes, Readers readers = Readers::Anyone);

// Makes the folder and those above it. `readers` applies to the last one, also when it was there already.
Result<void> make_folder(const Path& folder, Readers readers = Readers::Anyone);
Result<void> rename_path(const Path& from, const Path& to);
// Removes a file, or a folder with all in it. One that isn't there is no failure.
Result<void> remove_path(const Path& path);

// Returns once a file's bytes, or the names in a folder, would outlast a power cut.
Result<void> sync_path(const Path& path);
// The same for a folder and all in it.
Result<void> sync_tree(const Path& folder);

// Swaps `staged` in for `live`, which needn't exist. Visitors see the old folder or the new one, never a mix.
// Afterwards `staged` holds what `live` held, if anything. On failure `live` is untouched.
Result<void> replace_folder(const Path& staged, const Path& live);

// Whether this is a TemporaryFolder, or a file that `replace_file` is writing or left behind in a crash.
bool is_temporary(const Path& path);

// A new folder with a hidden, random name, removed with all in it when this goes.
class TemporaryFolder {
public:
    static constexpr std::string_view prefix = ".tmp-";

    static Result<TemporaryFolder> make_in(const Path& parent);

    TemporaryFolder(TemporaryFolder&& other) noexcept : path_(std::exchange(other.path_, {})) {}
    TemporaryFolder& operator=(TemporaryFolder&&) = delete;
    ~TemporaryFolder();

    const Path& path() const { return path_; }

private:
    explicit TemporaryFolder(Path path) : path_(std::move(path)) {}

    Path path_;
};

}  // namespace quenro
