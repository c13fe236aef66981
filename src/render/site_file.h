#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "base/result.h"

namespace quenro {

// One file of an exported or published site.
struct SiteFile {
    std::string path;  // Relative, with "/" between its parts.
    std::string bytes;

    bool operator==(const SiteFile&) const = default;
};

// Takes the files of a site as they are made, so that they needn't all be in memory. Its failure ends the export.
using FileSink = std::function<Result<void>(SiteFile)>;

// How an exporter that makes its files on threads of its own hands them to a sink.
enum class Handing {
    InOrder,  // one at a time, in the site's order, on the calling thread
    AsMade,   // on the threads that make them, several at once: for a sink that may be called so
};

struct ExportThreads {
    std::size_t count = 1;
    Handing handing = Handing::InOrder;
};

}  // namespace quenro
