#include "serve/data_folder_lock.h"

#include <cerrno>
#include <cstdint>
#include <string>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include "base/number.h"
#include "base/text.h"

namespace quenro {

Result<DataFolderLock> DataFolderLock::take(const Path& data_dir) {
    const auto path = data_dir / lock_file_name;
    const auto context = "couldn't lock the data folder with " + path.string();
    // Not truncated: until it is locked, the file is the holder's.
    Descriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!file) return in_context(context, Result<DataFolderLock>(fail_with_errno()));
    // A lock of the open file, unlike a POSIX record lock, stays however many other descriptors of the file this
    // process opens and closes, as a backup does.
    if (::flock(file.number(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) return in_context(context, Result<DataFolderLock>(fail_with_errno()));
        const auto holder = parse_integer<int64_t>(trim(read_file(path).value_or("")));
        const auto which = holder ? fmt::format(", process {}", *holder) : std::string();
        return fail(fmt::format("the data folder {} is in use by another server{}", data_dir.string(), which));
    }
    // Only for the message above and for whoever looks: a server that couldn't write it serves all the same.
    const auto process = fmt::format("{}\n", ::getpid());
    if (::ftruncate(file.number(), 0) == 0) (void)::pwrite(file.number(), process.data(), process.size(), 0);
    return DataFolderLock(std::move(file));
}

}  // namespace quenro
