#pragma once

// Sets one field of a document, named by a dotted path of its JSON keys such as "style.bg". The document is written
// as JSON, edited and read back, so its own reader decides what is acceptable. A null value resets the field.
// On failure the document is unchanged.

#include <initializer_list>
#include <string_view>

#include "base/result.h"
#include "json/value.h"
#include "model/page.h"
#include "site/site.h"

namespace quenro::edit {

using Keys = std::initializer_list<std::string_view>;

// `refused` lists the keys that the path may not begin with.
Result<void> set_site_path(Site& site, std::string_view path, const json::Value& value, Keys refused);

// The path starts at the member that the keys of `prefix` lead to.
Result<void> set_page_path(Page& page, Keys prefix, std::string_view path, const json::Value& value, Keys refused);

// Converts a text, as a form field gives it, to the type of the value it replaces: "on" to true, "12px" to 12.0,
// "8 16" to the four sides of a padding. Any other value stays as it is.
json::Value coerce_value(const json::Value& old_value, const json::Value& new_value);

}  // namespace quenro::edit
