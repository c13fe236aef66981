#pragma once

#include <string_view>

#include "base/descriptor.h"
#include "base/files.h"
#include "base/result.h"

namespace quenro {

// The file in the data folder that its server holds a lock on, and in which it writes its process id.
inline constexpr std::string_view lock_file_name = "quenro.pid";

// Held for as long as a server serves its data folder, so that no second one serves it beside it: each would take the
// other's files for its own. The lock goes with the process, however that ends.
class DataFolderLock {
public:
    // Fails when another process holds it, saying which folder is in use and, where the file tells, by which process.
    [[nodiscard]] static Result<DataFolderLock> take(const Path& data_dir);

private:
    explicit DataFolderLock(Descriptor file) : file_(std::move(file)) {}

    Descriptor file_;
};

}  // namespace quenro
