#pragma once

#include <string>

namespace quenro {

// One file of an exported or published site.
struct SiteFile {
    std::string path;  // Relative, with "/" between its parts.
    std::string bytes;

    bool operator==(const SiteFile&) const = default;
};

}  // namespace quenro
