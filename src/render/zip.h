#pragma once

#include <span>
#include <string>

#include "base/result.h"
#include "render/site_file.h"

namespace quenro {

// A ZIP archive of the files, in their order, uncompressed and all of one fixed date, so that equal files give equal
// bytes. Fails for what the format can't hold: over 65,535 files, a name of over 65,535 bytes, 4 GiB in all.
Result<std::string> zip_store(std::span<const SiteFile> files);

}  // namespace quenro
