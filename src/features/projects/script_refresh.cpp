// Pages carry the site script inline, so after an upgrade they hold one that may no longer fit the server.

#include <optional>
#include <string>

#include <fmt/format.h>

#include "app/data_folder.h"
#include "base/log.h"
#include "base/text.h"
#include "features/projects/projects.h"
#include "render/site_script.h"

namespace quenro::projects {
namespace {

// Nothing for a page that has no site script, or this very one.
std::optional<std::string> with_current_script(std::string_view page) {
    static const auto tag = fmt::format("<script>{}</script>", site_script());

    const auto start = split_first(page, site_script_tag_start);
    const auto end = start ? split_first(start->after, site_script_tag_end) : std::nullopt;
    if (!start || !end || page.substr(start->before.size()).starts_with(tag)) return std::nullopt;
    return fmt::format("{}{}{}", start->before, tag, end->after);
}

// Gives the number of pages changed.
size_t update_site_script(const Path& folder) {
    size_t changed = 0;
    for (const auto& file : list_files_below(folder)) {
        if (file.extension() != ".html") continue;
        const auto page = with_current_script(read_file(file).value_or(""));
        if (!page) continue;

        if (const auto written = replace_file(file, *page)) {
            ++changed;
        } else {
            log_failure("couldn't bring the site script in {} up to date: {}", file.native(), written.error().message);
        }
    }
    return changed;
}

}  // namespace

void refresh_site_scripts(AppState& state) {
    auto changed = update_site_script(unowned_sites_dir(state.settings));

    for (const auto& designer : list_folder(designers_dir(state.settings))) {
        const auto name = designer.filename().string();
        for (const auto& site_folder : list_folder(designer_sites_dir(state.settings, name))) {
            if (state.stopping.stop_requested()) break;

            // Without the lock, a page read before a publish could be written back over it.
            const auto lock = state.designers.lock(name);
            changed += update_site_script(site_folder);
        }
    }
    if (changed > 0) log_info("the site script brought up to date in {} published pages", changed);
}

}  // namespace quenro::projects
