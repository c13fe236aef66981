#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "json/value.h"
#include "site/site.h"

namespace quenro::edit {

// Stores a picture, video or 3D model, given as a data URL, and returns its asset name: the slug of `file_name`,
// numbered when another file has it, with the extension of its media type. The caller bounds the size.
Result<std::string> add_asset(Site& site, std::string_view file_name, std::string_view data_url);

// Stores the files in the payload's "assets", which travel with a copied part or page, and points the `src` of the
// nodes at `pointer` ("/part/nodes") to the names they got. Files stored before a failure stay.
Result<void> import_assets(Site& site, json::Value& payload, std::string_view pointer);

}  // namespace quenro::edit
