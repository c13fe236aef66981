#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "base/files.h"
#include "base/result.h"

namespace quenro {

// A .tar.gz archive written as it goes, which `tar -xzf` unpacks: each file is packed as it is added, so that a copy
// made only for the archive can be removed at once. Names are relative, as "./designers/anna/data.db". What the plain
// header can't hold (a long name, a size of 8 GiB or more, an owner's number past 2,097,151) goes in a POSIX extended
// header, and a file's holes stay holes. For one thread.
class ArchiveWriter {
public:
    static Result<ArchiveWriter> create(const Path& file);
    ArchiveWriter(ArchiveWriter&&) noexcept;
    ArchiveWriter& operator=(ArchiveWriter&&) noexcept;
    ~ArchiveWriter();

    // `folder` and all below it, under `name`; each file as it is when it is reached. What has gone by then is left
    // out. `keep_going` is asked between files, and between pieces of a large one: false ends the packing with a
    // failure.
    Result<void> add_tree(const Path& folder, std::string_view name, const std::function<bool()>& keep_going);

    // One file under `name`, as it is when it is opened; nothing when it has gone.
    Result<void> add_file(const Path& file, std::string_view name, const std::function<bool()>& keep_going);

    // Ends the archive. What was added is lost unless this succeeds; the caller syncs the file. A failure to write
    // names the archive's file.
    Result<void> finish();

private:
    struct Output;
    explicit ArchiveWriter(std::unique_ptr<Output> output);

    Result<void> add_folder(const Path& folder, std::string_view name);

    std::unique_ptr<Output> output_;
};

}  // namespace quenro
