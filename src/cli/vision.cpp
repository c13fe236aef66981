/*
 * Has a picture rebuilt as a page, wraps that page in a site, repairs the site and writes it as
 * JSON. The picture's type and the API key are checked before the file is read or a request is
 * made, and each failure on the way returns before the output is written.
 */
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "ai/api_access.h"
#include "ai/screenshot.h"
#include "app/settings.h"
#include "base/environment.h"
#include "base/files.h"
#include "base/log.h"
#include "base/task.h"
#include "cli/commands.h"
#include "json/writer.h"
#include "net/media_type.h"
#include "site/repair.h"
#include "site/site_json.h"

namespace quenro {
namespace {

Result<ai::RebuiltPage> rebuild_picture(std::string_view file, std::string_view note) {
    const auto media_type = media_type_of(file);
    if (!ai::is_readable_picture(media_type)) return fail("a .png, .jpg, .webp or .gif, please");
    const auto key = ai::claude_key();
    if (!key) return fail("no API key (ANTHROPIC_API_KEY or ~/.quenro/anthropic-key)");
    const auto bytes = TRY(in_context(fmt::format("couldn't read {}", file), read_file(file)));

    HttpClient http;
    // Its one thread runs the coroutine while the caller blocks in `sync_wait`. Declared after
    // `http`, the pool is destroyed first, so jobs that are still queued can finish while the
    // client exists.
    ThreadPool pool("vision", 1);
    const ai::Claude claude{.http = http, .url = ai::claude_url(), .key = *key};
    const ai::Screenshot screenshot{
        .picture = {.media_type = media_type, .bytes = bytes},
        .size = ai::image_size(bytes),
        .note = note,
    };
    return sync_wait(pool, ai::screenshot_to_page(claude, screenshot));
}

}  // namespace

Result<void> run_vision(Arguments arguments) {
    TRY(check_setting("QUENRO_ANTHROPIC_URL", environment_text));
    const auto out = arguments[1];
    auto [page, usage] = TRY(rebuild_picture(arguments[0], arguments.size() > 2 ? arguments[2] : ""));
    // Counted now, because the page is moved from on the next step.
    const auto node_count = page.nodes.size();

    auto site = site_from_page(std::move(page));
    repair_site(site);
    TRY(in_context(fmt::format("couldn't write {}", out), replace_file(out, write_site_json_pretty(site))));

    log_info("{} nodes written to {}; usage {}", node_count, out, json::write(ai::usage_to_value(usage)));
    return {};
}

}  // namespace quenro
