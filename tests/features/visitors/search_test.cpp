/*
 * Searches a site's items as a visitor and compares the ids found, the items given back and the
 * searches counted for the owner. The fixture saves the same four items on two sites, so a search
 * that strayed into the twin would show ids twice.
 */
#include <algorithm>

#include "features/visitors/visited_site.h"
#include "net/url.h"

namespace quenro {
namespace {

struct Search : VisitedSite {
    Search() {
        const auto collections = parsed(R"([
            {"id": "drinks", "fields": [{"key": "name"}], "items": [
                {"id": "1", "name": "Green tea"}, {"id": "2", "name": "Tea or coffee to go"}, {"id": "3", "name": "茉莉花茶"}]},
            {"id": "cakes", "fields": [{"key": "name"}], "items": [{"id": "4", "name": "Tea cake, green"}]}])");
        for (const auto* site : {"cafe", "twin"}) {
            save_site(server, anna, site, small_site("Café", "Hello", {{"collections", collections}}));
        }
    }

    json::Value search(const std::string& text, const std::string& collection = "") const {
        return server.call(get("/api/search/cafe?" + form_urlencode({{"q", text}, {"c", collection}})))["items"];
    }
};

TEST_F(Search, FindsItemsByEveryWordAndTakesNothingForAnOperator) {
    // "of" is in neither item 1 nor item 4, so so short a word doesn't narrow a search that has
    // longer ones. Short words alone are looked up as one piece: "to go" finds item 2, "go to"
    // nothing. NOT is a word like the others, which no item has.
    const struct {
        std::string text;
        std::string collection{};
        std::string ids;
    } cases[] = {
        {.text = " TEA ", .ids = "124"},
        {.text = "tea", .collection = "cakes", .ids = "4"},
        {.text = "tea green of", .ids = "14"},
        {.text = "to go", .ids = "2"},
        {.text = "go to", .ids = ""},
        {.text = "茉莉花", .ids = "3"},
        {.text = "茶", .ids = "3"},
        {.text = "GR", .collection = "drinks", .ids = "1"},
        {.text = "na", .ids = "1234"},
        {.text = "_k", .ids = "4"},
        {.text = "\"gre\"en", .ids = "14"},
        {.text = std::string("gre\0en", 6), .ids = "14"},
        {.text = "tea NOT green", .ids = ""},
        {.text = "text:tea", .ids = ""},
        {.text = "  ", .ids = ""},
    };
    for (const auto& [text, collection, ids] : cases) {
        const auto items = search(text, collection);
        std::string found;
        for (const auto& item : items.items()) found += item["i"].string_or();
        // Sorted because the order of the results isn't checked here.
        std::ranges::sort(found);
        EXPECT_EQ(found, ids) << text;
    }
    // A failed query could look like an empty result, so the log must be free of failures too.
    EXPECT_THAT(server.log(), testing::Not(testing::HasSubstr("couldn't")));
}

TEST_F(Search, GivesWholeItemsAndCountsTheText) {
    const auto cake = parsed(R"([{"c": "cakes", "i": "4", "data": {"id": "4", "name": "Tea cake, green"}}])");
    EXPECT_EQ(search("Cake"), cake);
    EXPECT_EQ(search("cAKE "), cake);
    // A blank search isn't counted. The other is lowercased and cut from 90 to 80 characters, and
    // the two spellings of "cake" above share one label.
    search("");
    search(std::string(90, 'X'));

    EXPECT_EQ(server.call(anna, get("/api/stats/cafe"))["search"],
              parsed(R"([{"label": "cake", "n": 2}, {"label": ")" + std::string(80, 'x') + R"(", "n": 1}])"));
    EXPECT_EQ(server.call(get("/api/search/nobodys?q=tea")), parsed(R"({"items": []})"));
}

}  // namespace
}  // namespace quenro
