#pragma once

// The JSON form of the site document, under the rules of "model/model_json.h".

#include <string>

#include "base/result.h"
#include "json/value.h"
#include "site/site.h"

namespace quenro {

// The text that a project is stored as: keys in field order, numbers with their shortest digits, no white space.
std::string write_site_json(const Site& site);
// The same, indented by two spaces a level, without a final line end.
std::string write_site_json_pretty(const Site& site);

json::Value site_to_value(const Site& site);
json::Value site_page_to_value(const SitePage& page);

// These neither repair nor limit what they read: a document from outside goes through `parse_site`.
Result<Site> site_from_value(const json::Value& value);
Result<SitePage> site_page_from_value(const json::Value& value);

}  // namespace quenro
