// Times one piece of work on a site document of a given size and prints the milliseconds: site_bench paths|cards COUNT

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "base/number.h"
#include "model/builder.h"
#include "site/output.h"
#include "site/parse.h"
#include "site/site_json.h"

namespace quenro {
namespace {

// Every page has the same path, prefix and ids, so repair has to move each one.
Site clashing_pages(std::size_t count) {
    Site site = site_from_page(template_page("Home"));
    // The page is copied out first, because assign may not be given a reference to an element of
    // the vector that it overwrites.
    site.pages.assign(count, SitePage(site.pages.front()));
    return site;
}

// One card node stands for all the goods, so a larger COUNT adds items to the collection and
// leaves the number of nodes as it is. The names in double braces match keys of the fields below,
// so renaming one means renaming the other.
Site repeated_card(std::size_t count) {
    Page page = template_page("Shop");
    const auto card = root_node(page).add_box("card").set_repeat("goods");
    card.add_image("picture", "fill", "200px").set_src("{{image}}");
    card.add_heading("name", "{{name}}", 3);
    card.add_text("price", "${{price}}");
    card.add_button("buy", "Add to cart", ButtonLook::Primary).set_cart();

    Collection goods{
        .id = "goods",
        .fields = {{.key = "name"},
                   {.key = "image", .kind = "image"},
                   {.key = "price", .kind = "price"},
                   {.key = "was", .kind = "was"},
                   {.key = "size", .kind = "options"}},
    };
    for (std::size_t number = 0; number < count; ++number) {
        goods.items.push_back({
            {"name", fmt::format("Product {}", number)},
            {"image", fmt::format("/pictures/{}.jpg", number)},
            {"price", "19.5"},
            {"was", "25"},
            {"size", "Small, Large +1.00"},
        });
    }

    // The page is moved only now, after the last node has gone in through `card`.
    Site site = site_from_page(std::move(page));
    site.forms_url = "https://example.com/api/form/shop";
    site.collections.push_back(std::move(goods));
    return site;
}

// Reading the document and preparing every page; the fastest of several runs.
Result<double> milliseconds_for(const std::string& document) {
    using Clock = std::chrono::steady_clock;
    auto best = Clock::duration::max();
    for (int run = 0; run < 7; ++run) {
        const auto start = Clock::now();
        // Parsing belongs to the timed work, as does the preparation of each page. A failure in
        // either ends the measurement and returns its error.
        const Site site = TRY(parse_site(document));
        for (std::size_t index = 0; index < site.pages.size(); ++index) TRY(page_for_output(site, index));
        // The clock is read before `site` goes out of scope, so freeing the document isn't
        // counted.
        best = std::min(best, Clock::now() - start);
    }
    return std::chrono::duration<double, std::milli>(best).count();
}

}  // namespace
}  // namespace quenro

int main(int argc, char** argv) {
    using namespace quenro;

    const auto count = argc == 3 ? parse_integer<std::size_t>(argv[2]) : std::nullopt;
    if (!count) {
        fmt::print(stderr, "usage: site_bench paths|cards COUNT\n");
        return 2;
    }

    // COUNT is a number of pages for `paths` and a number of collection items otherwise. Building
    // the site and writing its JSON happen before the clock starts.
    const Site site = std::string_view(argv[1]) == "paths" ? clashing_pages(*count) : repeated_card(*count);
    const auto milliseconds = milliseconds_for(write_site_json(site));
    if (!milliseconds) {
        fmt::print(stderr, "{}\n", milliseconds.error().message);
        return 1;
    }
    fmt::print("{}\n", *milliseconds);
}
