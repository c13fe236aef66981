#include "app/published_files.h"

#include "app/data_folder.h"
#include "app/names.h"
#include "base/files.h"
#include "base/text.h"
#include "net/static_files.h"

namespace quenro {
namespace {

// The first part of a path, and the rest.
Halves first_step(std::string_view path) {
    return split_first(path, "/").value_or(Halves{.before = path, .after = ""});
}

// Whether the first step that names a folder, after empty and "." steps, is "images". A path with ".." finds no file.
bool is_upload(std::string_view path) {
    while (const auto step = split_first(path, "/")) {
        if (!step->before.empty() && step->before != ".") return step->before == "images";
        path = step->after;
    }
    return false;
}

// A site's folder. Both names are plain, so they are joined as text; and as a page's files all lie in one folder, each
// thread keeps the last one, which spares splitting it into a path again for every file.
const Path& site_folder(const Path& designers, std::string_view designer, std::string_view site) {
    thread_local std::string kept_base;
    thread_local std::string kept_relative;
    thread_local Path kept_folder;

    std::string relative;
    relative.append(designer).append("/sites/").append(site);
    if (relative != kept_relative || designers.native() != kept_base) {
        kept_folder = join_inside(designers, relative).value();
        kept_relative = std::move(relative);
        kept_base = designers.native();
    }
    return kept_folder;
}

}  // namespace

void serve_as_inert(Response& response) {
    response.headers.set("content-security-policy", "sandbox");
    response.headers.set("x-content-type-options", "nosniff");
}

std::optional<Response> serve_site_file(const Request& request, const Path& site_folder, std::string_view path) {
    auto response = serve_file_or_index(request, site_folder, path);
    // A look-up that has entered a site's folder just before a publish replaces it can find that folder emptied.
    if (!response) response = serve_file_or_index(request, site_folder, path);

    // Sites share the editor's origin, so an uploaded page or SVG must not run with a visiting admin's cookie.
    if (response && is_upload(path)) serve_as_inert(*response);
    return response;
}

std::optional<Response> serve_published(const AppState& state, const Request& request, std::string_view path) {
    const auto [first, below_first] = first_step(path);
    if (!valid_id(first)) return std::nullopt;

    const auto [name, below_name] = first_step(below_first);
    std::optional<Response> response;
    if (valid_id(name)) {
        response = serve_site_file(request, site_folder(state.designers.folder(), first, name), below_name);
    } else if (below_name.empty()) {
        response = serve_file_or_index(request, designer_sites_dir(state.settings, first), name);
    }
    return response ? std::move(response)
                    : serve_site_file(request, unowned_sites_dir(state.settings) / first, below_first);
}

}  // namespace quenro
