// `json_bench make NODES` prints a site document of that many nodes.
// `json_bench time FILE RUNS` prints the fewest milliseconds in which that document was read and written again.
// `json_bench simdjson FILE RUNS` does the same with simdjson's parser and printer, when the build found it.

#include "json/json.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>
#ifdef QUENRO_WITH_SIMDJSON
#include <simdjson.h>
#endif

#include "base/files.h"
#include "base/heap.h"
#include "base/number.h"
#include "model/page.h"
#include "site/parse.h"
#include "site/site.h"
#include "site/site_json.h"

namespace quenro {
namespace {

constexpr std::size_t nodes_per_card = 4;
constexpr std::size_t nodes_per_page = 200;

void add_card(Page& page) {
    const std::string card = add_node(page, page.root, Kind::Box, "card");
    add_node(page, card, Kind::Heading, "card title");

    Node& text = page.nodes.at(add_node(page, card, Kind::Text, "card text"));
    text.text = "Baked before dawn with \"stone-ground\" flour from the mill down the road — while it lasts.";
    text.i18n["zh"] = "每天清晨用石磨面粉新鲜烘焙。";
    text.style = {.color = "$muted", .font_size = 15, .line_height = 1.6F};

    Node& button = page.nodes.at(add_node(page, card, Kind::Button, "card button"));
    button.href = "/order";
    button.hover.edit().lift = true;
}

Site make_site(std::size_t nodes) {
    Site site = new_site("Bakery", default_page_width, {}, new_layout_page());
    for (std::size_t made = 0; made < nodes; made += nodes_per_page) {
        Page page = new_page("Menu", default_page_width);
        while (page.nodes.size() + nodes_per_card <= nodes_per_page) add_card(page);
        add_site_page(site, "Menu", "/menu", std::move(page));
    }
    return site;
}

Result<std::string> read_and_write(std::string_view text) {
    const Site site = TRY(read_site_document(text));
    return write_site_json(site);
}

// The fewest milliseconds that `work` took in so many runs.
Result<std::string> fewest_milliseconds(std::size_t runs, const auto& work) {
    using Clock = std::chrono::steady_clock;
    auto fewest = std::chrono::duration<double, std::milli>::max();
    for (std::size_t run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        TRY(work());
        fewest = std::min<decltype(fewest)>(fewest, Clock::now() - start);
    }
    return format_shortest(fewest.count());
}

Result<std::string> time_ours(std::string_view text, std::size_t runs) {
    return fewest_milliseconds(runs, [&]() -> Result<void> {
        if (TRY(read_and_write(text)) != text) return fail("the document changed on its way through");
        return {};
    });
}

#ifdef QUENRO_WITH_SIMDJSON
// The parser keeps its buffers from run to run, as it is meant to be used.
Result<std::string> time_simdjson(std::string_view text, std::size_t runs) {
    const simdjson::padded_string padded(text);
    simdjson::dom::parser parser;
    return fewest_milliseconds(runs, [&]() -> Result<void> {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS) return fail("simdjson refused the document");
        if (simdjson::to_string(root).empty()) return fail("simdjson wrote nothing");
        return {};
    });
}
#else
Result<std::string> time_simdjson(std::string_view /*text*/, std::size_t /*runs*/) {
    return fail("built without simdjson");
}
#endif

Result<std::string> run(std::span<char*> words) {
    const std::string_view command = words.size() > 1 ? words[1] : "";
    const auto count = parse_integer<std::size_t>(words.back());
    if (count && command == "make" && words.size() == 3) return write_site_json(make_site(*count));
    if (count && command == "time" && words.size() == 4) return time_ours(TRY(read_file(words[2])), *count);
    if (count && command == "simdjson" && words.size() == 4) return time_simdjson(TRY(read_file(words[2])), *count);
    return fail("usage: json_bench make NODES | time FILE RUNS | simdjson FILE RUNS");
}

}  // namespace
}  // namespace quenro

int main(int count, char** words) {
    quenro::keep_freed_memory();  // as the program does
    const auto output = quenro::run({words, words + count});
    if (!output) {
        fmt::print(stderr, "{}\n", output.error().message);
        return 1;
    }
    fmt::print("{}", *output);
}
