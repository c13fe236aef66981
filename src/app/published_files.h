#pragma once

// Serving published sites. These touch no database, so event threads call them. `path` is decoded and untrusted.

#include <optional>
#include <string_view>

#include "app/app_state.h"
#include "net/request.h"
#include "net/response.h"

namespace quenro {

// For a file that someone uploaded: a browser shows it as the type it was served as, and runs no script in it with the
// editor's origin, whatever its bytes hold.
void serve_as_inert(Response& response);

// A file of the site in `site_folder`, or a folder's index page.
std::optional<Response> serve_site_file(const Request& request, const Path& site_folder, std::string_view path);

// What lies at "/sites/" and `path`: "OWNER/" is a designer's index page, "OWNER/NAME/..." a file of a site, and
// "NAME/..." a file of a site without an owner.
std::optional<Response> serve_published(const AppState& state, const Request& request, std::string_view path);

}  // namespace quenro
