#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "base/text.h"
#include "cli/commands.h"
#include "gallery/starter_site.h"
#include "gallery/template_list.h"
#include "site/site_json.h"

namespace quenro {
namespace {

// The output is usually redirected to a file, where a full disk must not pass for success.
Result<void> print(std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
    if (!written) return fail("couldn't write the output");
    return {};
}

std::size_t longest(std::string_view gallery::TemplateInfo::* column) {
    std::size_t length = 0;
    for (const auto& row : gallery::template_list) length = std::max(length, count_chars(row.*column));
    return length;
}

}  // namespace

Result<void> run_templates(Arguments /*arguments*/) {
    const auto id_width = longest(&gallery::TemplateInfo::id);
    const auto name_width = longest(&gallery::TemplateInfo::name);

    // fmt pads by terminal columns, so Chinese names line up too.
    std::string listing;
    for (const auto& row : gallery::template_list) {
        listing += fmt::format("{:{}}  {:{}}  {} {:5}  {}\n", row.id, id_width, row.name, name_width, row.pages,
                               row.pages == 1 ? "page" : "pages", row.description);
    }
    return print(listing);
}

Result<void> run_json(Arguments arguments) {
    const auto site = gallery::starter_site(arguments[0]);
    if (!site) return fail(fmt::format("no template {}", arguments[0]));
    return print(write_site_json(*site) + '\n');
}

}  // namespace quenro
