#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "base/files.h"
#include "net/request.h"
#include "net/response.h"

// Serving files from a folder, on event threads and in handlers alike.
//
// `path` is untrusted, relative to `folder` (a leading "/" is ignored) and already decoded: a `path_text`, or
// `percent_decode(request.path)`. Nothing outside the folder is ever served, through a link or otherwise, nor anything
// whose path has a name that begins with "."; such a file counts as missing.

namespace quenro {

// Bounds the files that all threads together keep open to be served again, which is at most eight a thread. Set
// before serving; until then the bound is eight a thread.
void keep_served_files_open(size_t most);

// The file with its media type, `etag`, `last-modified` and `cache-control: no-cache`; 304, 206, 412 or 416 as the
// request's conditions and range ask; 405 unless the method is GET or HEAD. Nothing when there is no such file.
std::optional<Response> serve_file(const Request& request, const Path& folder, std::string_view path);

// Like `serve_file`, but `path` may also name a folder that has an `index.html`. That page is served when the
// request's own path ends in "/", and otherwise the request is redirected there, so that relative links work.
std::optional<Response> serve_file_or_index(const Request& request, const Path& folder, std::string_view path);

}  // namespace quenro
