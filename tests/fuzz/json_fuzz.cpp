// Whatever text is read once must be written so that it reads back the same, and nothing may crash on the way.
//
//     build/fuzz/json_fuzz -dict=tests/fuzz/json.dict CORPUS_FOLDER

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "json/json.h"
#include "model/model_json.h"
#include "site/site_json.h"

namespace quenro {
namespace {

// Aborting makes libFuzzer stop and keep the input as a crash. Unlike `assert`, the check also
// runs in builds with `NDEBUG`.
void require(bool holds, std::string_view claim) {
    if (holds) return;
    fmt::print(stderr, "not true: {}\n", claim);
    std::abort();
}

// `TRY` hands a parse error straight back, so bad JSON and JSON that is no site both come out as a
// failed result.
Result<Site> site_through_value(std::string_view text) {
    return site_from_value(TRY(json::parse(text)));
}

// The page counts only if `finish` succeeds after it, so a good page at the start of the text
// isn't enough.
Result<Page> page_through_text(std::string_view text) {
    json::Reader reader(text);
    Page page = TRY(read_page(reader));
    TRY(reader.finish());
    return page;
}

bool skips(std::string_view text) {
    json::Reader reader(text);
    return reader.skip_value() && reader.finish();
}

void check_value(const json::Value& value) {
    for (const std::string& text : {json::write(value), json::write_pretty(value)}) {
        const auto again = json::parse(text);
        require(again && *again == value, "a written value reads back");
    }
}

// Equal sites must also give equal text, which comparing sites alone wouldn't show. `stored` is
// the yardstick for all three ways of writing.
void check_site(const Site& site) {
    const std::string stored = write_site_json(site);
    for (const std::string& text : {stored, write_site_json_pretty(site), json::write(site_to_value(site))}) {
        const auto again = site_through_value(text);
        require(again && *again == site, "a written site reads back");
        require(write_site_json(*again) == stored, "and is stored as the same text");
    }
}

void check(std::string_view text) {
    const auto value = json::parse(text);
    const auto page = page_through_text(text);
    // This holds one way only: text that either reader takes must be skippable, but skippable text
    // may still be refused by both.
    require(skips(text) || (!value && !page), "what can be read can be skipped");

    // The page becomes the layout of an otherwise default site, so it goes through the same
    // writers as a whole site.
    if (page) check_site({.layout = *page});
    if (!value) return;

    check_value(*value);
    if (const auto site = site_from_value(*value)) check_site(*site);
    if (page) {
        // A page that the text reader took must also be taken from the parsed value. The opposite
        // case, where only the value gives a page, isn't compared.
        const auto same_page = page_from_value(*value);
        require(same_page && *same_page == *page, "both readers give the same page");
    }
}

}  // namespace
}  // namespace quenro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quenro::check({reinterpret_cast<const char*>(data), size});
    return 0;
}
