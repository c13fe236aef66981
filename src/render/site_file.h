#pragma once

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

}  // namespace quenro
