#include "cli/web_folder.h"

namespace quenro {

Path default_web_folder() {
    std::error_code ignored;
    const auto above_program = std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path().parent_path();

    // An installed program lies in PREFIX/bin, and a freshly built one in the project's build/.
    for (const auto& folder : {Path("web"), above_program / "share/quenro/web", above_program / "web"}) {
        if (is_folder(folder)) return folder;
    }
    return "web";
}

Path web_folder(Arguments arguments, size_t position) {
    return position < arguments.size() ? Path(arguments[position]) : default_web_folder();
}

}  // namespace quenro
