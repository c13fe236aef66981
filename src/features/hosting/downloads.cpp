/*
 * Serves GET /download/{file} from the downloads folder, and answers not-found for a name with a
 * slash in it or one that can't be served.
 */
#include "app/data_folder.h"
#include "features/hosting/hosting.h"
#include "net/static_files.h"

namespace quenro::hosting {
namespace {

Reply get_download(AppState& state, const Request& request) {
    const auto& name = request.path_text("file");
    if (name.contains('/')) return not_found();
    return serve_file(request, downloads_dir(state.settings), name).value_or(not_found());
}

}  // namespace

void add_download_routes(Router& routes) {
    routes.get("/download/{file}", get_download);
}

}  // namespace quenro::hosting
