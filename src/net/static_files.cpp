#include "net/static_files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include <fcntl.h>
#include <fmt/format.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include "base/clock.h"
#include "base/number.h"
#include "base/text.h"
#include "net/media_type.h"

namespace quenro {
namespace {

// What tells one state of a file from the next, and the texts of a reply's head that say so.
struct Version {
    std::string tag;
    int64_t modified = 0;
    std::string modified_date;
};

// A file's change time moves whenever its bytes or its modification time change, so it keys what they decide.
struct FileState {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec changed{};

    bool operator==(const FileState& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

struct HashFileState {
    size_t operator()(const FileState& state) const {
        return std::hash<uint64_t>()(state.inode ^ (uint64_t(state.changed.tv_nsec) << 20U) ^ uint64_t(state.size) ^
                                     (uint64_t(state.device) << 40U));
    }
};

// Each event thread keeps the versions of the files that it serves, so a reply's head is not worked out anew.
constexpr size_t most_kept_versions = 4096;

// A file that is open to be served, as it was when it was opened.
struct OpenFile {
    std::shared_ptr<const Descriptor> file;
    struct stat status{};
};

// Each thread keeps the last files that it served open, few enough to leave descriptors for connections; all threads
// together keep no more than their share of the process's files.
constexpr size_t most_open_files = 8;
std::atomic<size_t> most_kept_open = std::numeric_limits<size_t>::max();
std::atomic<size_t> kept_open = 0;

struct Span {
    uint64_t offset = 0;
    uint64_t length = 0;
};

// Without O_NONBLOCK, opening a named pipe would hang the event thread.
constexpr int open_flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

bool leads_inside(const Path& folder, const Path& file) {
    std::error_code error;
    const auto real_folder = std::filesystem::canonical(folder, error);
    if (error) return false;
    const auto real_file = std::filesystem::canonical(file, error);
    return !error && std::ranges::mismatch(real_folder, real_file).in1 == real_folder.end();
}

// The error is an errno. A path without links, the usual case, takes one system call.
Result<Descriptor, int> open_inside(const Path& folder, const std::string& file) {
    const open_how how{.flags = open_flags, .resolve = RESOLVE_NO_SYMLINKS};
    auto number = ::syscall(SYS_openat2, AT_FDCWD, file.c_str(), &how, sizeof how);

    // Old kernels and some sandboxes don't have that call.
    if (number < 0 && (errno == ELOOP || errno == ENOSYS || errno == EPERM)) {
        if (!leads_inside(folder, file)) return std::unexpected(ENOENT);
        number = ::open(file.c_str(), open_flags);
    }
    if (number < 0) return std::unexpected(errno);
    return Descriptor(static_cast<int>(number));
}

FileState state_of(const struct stat& status) {
    return {.device = status.st_dev, .inode = status.st_ino, .size = status.st_size, .changed = status.st_ctim};
}

// A thread's files kept open, counted among those of all threads.
class KeptFiles {
public:
    KeptFiles() = default;
    KeptFiles(const KeptFiles&) = delete;
    KeptFiles& operator=(const KeptFiles&) = delete;
    ~KeptFiles() { clear(); }

    const OpenFile* find(const std::string& location) const {
        const auto found = files_.find(location);
        return found != files_.end() ? &found->second : nullptr;
    }

    void forget(const std::string& location) {
        if (files_.erase(location) > 0) kept_open.fetch_sub(1, std::memory_order_relaxed);
    }

    // Those kept before go first when the thread's or the process's room is full; with none to give back, the file is
    // served without being kept.
    void keep(const std::string& location, const OpenFile& file) {
        if (files_.size() >= most_open_files) clear();
        if (!take_room()) {
            clear();
            if (!take_room()) return;
        }
        files_.emplace(location, file);
    }

private:
    static bool take_room() {
        auto kept = kept_open.load(std::memory_order_relaxed);
        while (kept < most_kept_open.load(std::memory_order_relaxed)) {
            if (kept_open.compare_exchange_weak(kept, kept + 1, std::memory_order_relaxed)) return true;
        }
        return false;
    }

    void clear() {
        kept_open.fetch_sub(files_.size(), std::memory_order_relaxed);
        files_.clear();
    }

    std::unordered_map<std::string, OpenFile> files_;
};

// A file kept open is served again while its path still leads to the same state of the same file. That file was
// inside the folder when it was opened, so a link met on the way now changes nothing. The error is an errno.
Result<OpenFile, int> open_file(const Path& folder, const std::string& location) {
    thread_local KeptFiles kept;
    if (const auto* found = kept.find(location)) {
        struct stat now{};
        if (::stat(location.c_str(), &now) == 0 && state_of(now) == state_of(found->status)) return *found;
        kept.forget(location);
    }

    auto file = open_inside(folder, location);
    if (!file) return std::unexpected(file.error());
    OpenFile opened{.file = std::make_shared<const Descriptor>(std::move(*file))};
    if (::fstat(opened.file->number(), &opened.status) != 0) return std::unexpected(errno);
    if (S_ISREG(opened.status.st_mode)) kept.keep(location, opened);
    return opened;
}

// The inode and the nanoseconds tell apart two files of one size that were published within a second.
Version make_version(const struct stat& status) {
    return {
        .tag = fmt::format("\"{:x}-{:x}-{:x}.{:x}\"", status.st_ino, status.st_size, status.st_mtim.tv_sec,
                           status.st_mtim.tv_nsec),
        .modified = status.st_mtim.tv_sec,
        .modified_date = http_date(status.st_mtim.tv_sec),
    };
}

const Version& version_of(const struct stat& status) {
    thread_local std::unordered_map<FileState, Version, HashFileState> versions;
    const auto state = state_of(status);
    if (const auto found = versions.find(state); found != versions.end()) return found->second;

    if (versions.size() >= most_kept_versions) versions.clear();
    return versions.emplace(state, make_version(status)).first->second;
}

std::optional<int64_t> date_header(const Headers& headers, std::string_view name) {
    const auto text = headers.get(name);
    std::tm time{};
    if (!text || !::strptime(std::string(*text).c_str(), "%a, %d %b %Y %H:%M:%S GMT", &time)) return std::nullopt;
    return ::timegm(&time);
}

// A proxy that compresses marks our tag as weak, and it still names the same file.
bool lists_tag(std::string_view tags, const Version& version) {
    return std::ranges::any_of(split(tags, ","), [&](std::string_view tag) {
        return trim(tag) == "*" || trim_start(trim(tag), "W/") == version.tag;
    });
}

bool fails_precondition(const Headers& headers, const Version& version) {
    if (const auto tags = headers.get("if-match")) return !lists_tag(*tags, version);
    const auto since = date_header(headers, "if-unmodified-since");
    return since && version.modified > *since;
}

bool client_has(const Headers& headers, const Version& version) {
    if (const auto tags = headers.get("if-none-match")) return lists_tag(*tags, version);
    const auto since = date_header(headers, "if-modified-since");
    return since && version.modified <= *since;
}

// Nothing for a range that is to be ignored (malformed, or several); an empty span for one that misses the file.
std::optional<Span> parse_range(std::string_view range, uint64_t size) {
    const auto ends = split_first(strip_prefix(range, "bytes=").value_or(""), "-");
    if (!ends) return std::nullopt;
    const auto first = parse_integer<uint64_t>(ends->before);
    const auto last = parse_integer<uint64_t>(ends->after);

    if (ends->before.empty() && last) {
        const auto length = std::min(*last, size);
        return Span{.offset = size - length, .length = length};
    }
    if (!first || (last ? *last < *first : !ends->after.empty())) return std::nullopt;
    if (*first >= size) return Span{};
    return Span{.offset = *first, .length = std::min(last.value_or(size), size - 1) - *first + 1};
}

std::optional<Span> requested_span(const Headers& headers, const Version& version, uint64_t size) {
    const auto range = headers.get("range");
    if (!range) return std::nullopt;
    const auto condition = headers.get("if-range");
    if (condition && condition != version.tag && condition != version.modified_date) return std::nullopt;
    return parse_range(*range, size);
}

Response file_response(const Request& request, std::string_view name, const OpenFile& opened) {
    const auto& status = opened.status;
    if (request.method != "GET" && request.method != "HEAD") return {.status = 405, .headers = {{"allow", "GET,HEAD"}}};

    const auto& version = version_of(status);
    if (fails_precondition(request.headers, version)) return {.status = 412};

    Response response;
    response.headers.add("etag", version.tag);
    response.headers.add("last-modified", version.modified_date);
    // Otherwise browsers guess a lifetime, and go on showing a page that was published again.
    response.headers.add("cache-control", "no-cache");
    if (client_has(request.headers, version)) return {.status = 304, .headers = std::move(response.headers)};

    const auto size = static_cast<uint64_t>(status.st_size);
    FileRange body{.file = opened.file, .length = size};
    if (const auto span = requested_span(request.headers, version, size)) {
        if (span->length == 0) return {.status = 416, .headers = {{"content-range", fmt::format("bytes */{}", size)}}};
        response.status = 206;
        response.headers.add("content-range",
                             fmt::format("bytes {}-{}/{}", span->offset, span->offset + span->length - 1, size));
        body.offset = span->offset;
        body.length = span->length;
    }
    response.headers.add("content-type", std::string(media_type_of(name)));
    response.headers.add("accept-ranges", "bytes");
    response.body = std::move(body);
    return response;
}

Response redirect_to_folder(const Request& request) {
    // A browser would take "//name" or "/\name" for another host.
    auto location = fmt::format("/{}/", trim_start(request.path, "/\\"));
    if (!request.query.empty()) location += "?" + request.query;
    return redirect_response(307, location);
}

}  // namespace

void keep_served_files_open(size_t most) {
    most_kept_open.store(most, std::memory_order_relaxed);
}

std::optional<Response> serve_file(const Request& request, const Path& folder, std::string_view path) {
    path = trim_start(path, "/");
    if (path.starts_with('.') || path.contains("/.") || path.ends_with('/')) return std::nullopt;
    const auto location = join_inside_as_text(folder, path);
    if (!location) return std::nullopt;

    const auto opened = open_file(folder, *location);
    if (!opened) {
        // Calling the file missing would make caches and search engines forget it.
        const bool passing = opened.error() == EMFILE || opened.error() == ENFILE || opened.error() == ENOMEM;
        return passing ? std::optional(Response{.status = 503}) : std::nullopt;
    }
    if (!S_ISREG(opened->status.st_mode)) return std::nullopt;
    return file_response(request, path, *opened);
}

std::optional<Response> serve_file_or_index(const Request& request, const Path& folder, std::string_view path) {
    const bool asks_for_folder = request.path.ends_with('/');
    if (!asks_for_folder) {
        if (auto file = serve_file(request, folder, path)) return file;
    }

    auto index = serve_file(request, folder, fmt::format("{}/index.html", path));
    if (index && !asks_for_folder) return redirect_to_folder(request);
    return index;
}

}  // namespace quenro
