/*
 * Checks how JSON text becomes a Site: which shapes are taken, which fault is reported first, and
 * where size and depth are bounded. parse_site also repairs what it reads, so the expected ids are
 * the renumbered ones. Two readers stand behind read_site_document: a direct one that gives up on
 * anything unusual, and one that goes through a tree and decides those cases. The last site tests
 * hold the two to the same result.
 */
#include "site/parse.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "site/site_json.h"
#include "support/pages.h"
#include "support/results.h"

namespace quenro {
namespace {

// Makes the inside of a JSON list, without its brackets: repeated("0", 3) gives "0,0,0".
std::string repeated(std::string_view element, std::size_t count) {
    return join(std::vector(count, element), ",");
}

TEST(ParseSite, WrapsABarePage) {
    // Without "pages" the object is read as a single page, and the unknown "pagez" doesn't change
    // that. The root names no node, so a new root p1_1 takes a and b, renumbered p1_2 and p1_3, as
    // its children.
    const Site site = must(parse_site(R"({"name": "Menu", "pagez": 1, "root": "gone", "nodes": {"a": {}, "b": {}}})"));
    EXPECT_EQ(site.name, "Menu");
    EXPECT_EQ(site.layout, new_layout_page());
    ASSERT_EQ(site.pages.size(), 1);
    EXPECT_EQ(outline(site.pages[0].page), "p1_1(p1_2 p1_3)");
    // Writing and parsing again must change nothing, or a site would drift with each save.
    EXPECT_EQ(must(parse_site(write_site_json(site))), site);

    EXPECT_EQ(must(parse_site("{}")).pages[0].title, "Page");
    // A record may also be a list of its members in order, here the name and then the width.
    EXPECT_EQ(must(parse_site(R"(["Home", 900])")).width, 900);
}

// The whole text is checked for syntax before any value is judged, so the stray x in column 15
// wins over the wrong 1 before it. Among wrong values the order of the keys decides, not that of
// the text: "name" comes before "pages", and "pages" before "width". Within a list the first wrong
// element is reported. Columns count from 1 and point at the last byte of a number, as with 1e400
// in column 22.
TEST(ParseSite, ReportsSyntaxFirstAndThenTheSmallestKeysFault) {
    const std::pair<const char*, const char*> cases[] = {
        {"[1,]", "trailing comma at line 1 column 4"},
        {"null", "invalid type: null, expected struct Page"},
        {R"({"pages":null})", "invalid type: null, expected a sequence"},
        {R"({"pages":[1]} x)", "trailing characters at line 1 column 15"},
        {R"({"pages":[1,{"x":1e400}]})", "number out of range at line 1 column 22"},
        {R"({"width":-1,"pages":[{},1,2]})", "invalid type: integer `1`, expected struct SitePage"},
        {R"({"pages":[1],"name":2})", "invalid type: integer `2`, expected a string"},
    };
    for (const auto& [text, error] : cases) EXPECT_EQ(error_of(parse_site(text)), error) << text;
}

TEST(ParseSite, TakesOnlyTheLaterOfTwoPageLists) {
    // The escaped key is "pages" too once it is decoded. The wrong 1 in the earlier list is no
    // fault, because that list is dropped, and the same holds for the title 0.
    const Site site = must(parse_site(R"({"pages":[["Old"],1],"p\u0061ges":[{"title":0,"title":"New"}]})"));
    ASSERT_EQ(site.pages.size(), 1);
    EXPECT_EQ(site.pages[0].title, "New");
}

TEST(ParseSite, RefusesWhatCouldNotBeRendered) {
    // Goes through text, so that the limits are met by the parser and not just by a check on a
    // finished site.
    const auto read = [](const Site& site) { return parse_site(write_site_json(site)); };
    // 512 levels are the most that pass, and the layout is held to the same bound as a page.
    EXPECT_TRUE(read({.pages = {{.page = chain_page(512)}}}));
    EXPECT_EQ(error_of(read({.pages = {{.page = chain_page(513)}}})), "recursion limit exceeded");
    EXPECT_EQ(error_of(read({.layout = chain_page(513)})), "recursion limit exceeded");

    const Site far_away{.forms_url = std::string(max_forms_url_bytes + 1, 'x')};
    EXPECT_EQ(error_of(read(far_away)), "forms_url is too long");
    // The same limit holds for a site that was built in memory and never parsed.
    EXPECT_EQ(error_of(check_site_limits(far_away)), "forms_url is too long");
}

// The elements are nulls, so a reader that got to them would fail in another way.
TEST(ParseSite, CountsRecordsInEitherFormBeforeBuildingThem) {
    // Starting with one member lets the loop put a comma before each further one. Together they
    // make max_document_nodes + 1, one too many.
    std::string nodes = R"("last":null)";
    for (std::size_t count = 0; count < max_document_nodes; ++count) nodes += fmt::format(R"(,"{}":null)", count);
    const std::string entries = repeated("null", max_document_entries + 1);
    // Fills the places before the scene in a node that is written as a list.
    const std::string before_scene = repeated("0", 18);

    const std::pair<std::string, const char*> cases[] = {
        {R"({"pages":[)" + repeated("null", max_document_nodes + 1) + "]}", "too many nodes"},
        {R"({"nodes":{)" + nodes + "}}", "too many nodes"},
        {R"({"pages":[],"layout":{"nodes":{)" + nodes + "}}}", "too many nodes"},
        {R"({"pages":[["","","","",["",0,{},"",{)" + nodes + "}]]]}", "too many nodes"},
        {R"({"pages":[],"collections":[["","",[],[)" + entries + "]]]}", "too many table items and exhibits"},
        {R"({"nodes":{"a":[)" + before_scene + R"(,{"exhibits":[)" + entries + "]}]}}",
         "too many table items and exhibits"},
    };
    // The texts are huge, so a failure shows just their beginning.
    for (const auto& [text, error] : cases) EXPECT_EQ(error_of(parse_site(text)), error) << text.substr(0, 50);
}

TEST(ParseSite, BoundsTheValuesOfItsTreeAndOfItsRecords) {
    const std::string too_many = repeated("0", 2 * max_document_values);
    // Values under an unknown key count too. This fault is found while the text is read, so it
    // comes with a position.
    EXPECT_THAT(error_of(parse_site(R"({"pages":[],"unknown":[)" + too_many + "]}")),
                testing::StartsWith("too many values at line 1"));

    // Each page is within the bound, and gives its tree back before the next is read.
    const auto page =
        R"({"page":{"root":"a","nodes":{"a":{"scene":{"start":[)" + repeated("0", max_document_values / 2) + "]}}}}}";
    // Three pages of half the bound make one and a half times the bound. No single tree is too
    // large, so it is the count over all records that refuses them, and it has no position to
    // report.
    EXPECT_EQ(error_of(parse_site(R"({"pages":[)" + repeated(page, 3) + "]}")), "too many values");
}

TEST(ParseSite, OfANodeGivenTwiceOnlyTheLaterCounts) {
    const auto parse_nodes = [](std::string_view nodes) {
        return parse_site(fmt::format(R"({{"pages":[],"layout":{{"root":"a","nodes":{{{}}}}}}})", nodes));
    };
    // The later node replaces the earlier ones whole and isn't merged with them: the name "x" is
    // gone, and the 1 is never judged.
    EXPECT_EQ(must(parse_nodes(R"("a":1,"a":{"text":"x","name":"x"},"a":{"text":"y"})")).layout.nodes.at("a").name, "");
    // A good earlier node doesn't make up for a wrong later one.
    EXPECT_FALSE(parse_nodes(R"("a":{},"a":1)"));
}

// Duplicates of nodes and of map entries, both forms of records and kinds, escapes in keys and unknown members.
constexpr std::string_view varied_site = R"({"pages":[{"title":"Home","path":"/","page":{"root":"r","nodes":{
    "r":["r",{"video":null},"x"],"r":{"text":"again","children":["c"]},"c":{"kind":"scene","scene":{"exhibits":
    [{},["picture"]],"start":[1,2]},"hover":{"lift":true},"tablet":{"hide":true},"i18n":{"fa":"x"},"data":{"a":"b"}}}}},
    {"page":{"tokens":{"colors":{"ink":"#000","ink":"#111"}}},"unknown":[{"deep":[null,1e300,"é"]}]}],
    "name":"Shop","layout":{"prefix":"s","nodes":{"s1":{"kind":"slot"}}},"assets":{"a":"data:,"},
    "collections":[{"id":"t","fields":[["price","Price","price"]],"items":[{"id":"1","id":"2"}]}],"width":900})";

TEST(ReadSiteDocument, ReadsStraightFromTheTextWhatTheTreeReadsAlike) {
    // What the writer makes must be within reach of the direct reader, in addition to the texts
    // written by hand.
    const std::string stored = write_site_json(must(parse_site(varied_site)));
    const std::string_view texts[] = {
        "{}",   R"({"pages":[]})", R"({"name":"Menu","root":"a","nodes":{"b":{},"a":{"children":["b"]}}})", varied_site,
        stored,
    };
    for (const std::string_view text : texts) {
        const auto direct = read_site_directly(text);
        // Must stop the test, since a failed result has no value to compare below.
        ASSERT_TRUE(direct) << text;
        EXPECT_EQ(*direct, must(read_site_through_tree(text))) << text;
    }
}

// The direct reader may fail but must not guess: it refuses repeated keys, records written as
// lists, bare pages and faults, and read_site_document then gives the tree's answer or error. In
// the case of deep nesting the outer object and 127 brackets make 128 levels, so the fault lies in
// column 18 + 127 = 145.
TEST(ReadSiteDocument, LeavesToTheTreeWhatItCantBeSureOf) {
    // Puts a site's name and first title, or the error, into one text, so that good and bad cases
    // share a table.
    const auto outcome = [](const Result<Site>& site) {
        return site ? site->name + "/" + site->pages.at(0).title : site.error().message;
    };
    const std::pair<std::string, std::string> cases[] = {
        {R"({"pages":[{}],"name":"a","name":"b"})", "b/"},
        {R"({"pages":[{"title":1,"title":"Home"}]})", "/Home"},
        {R"({"pages":[{}],"layout":{"nodes":{"a":{"text":1,"text":"x"}}}})", "/"},
        {R"({"pages":[{}],"x":[1e400]})", "number out of range at line 1 column 24"},
        {R"({"pages":[{}],"x":)" + std::string(200, '[') + std::string(200, ']') + "}",
         "recursion limit exceeded at line 1 column 145"},
        {R"(["Home",900])", "Home/Home"},
        {R"({"pages":[["Home","/"]]})", "/Home"},
        {R"({"name":"Bare","assets":5})", "Bare/Bare"},
        {R"({"pages":[],"width":"x","name":1})", "invalid type: integer `1`, expected a string"},
        {R"({"pages":[],"name":1,"x":[1,]})", "trailing comma at line 1 column 29"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_FALSE(read_site_directly(text)) << text;
        EXPECT_EQ(outcome(read_site_document(text)), expected) << text;
    }
}

TEST(ParsePage, ReadsOneWholeTextAndRepairsIt) {
    // Space around the text is fine. A node that lists itself or an unknown id as a child loses
    // that entry.
    EXPECT_EQ(outline(must(parse_page(R"( {"root": "r", "nodes": {"r": {"children": ["r", "gone"]}}} )"))), "r");
    EXPECT_EQ(error_of(parse_page("{} x")), "trailing characters at line 1 column 4");
}

}  // namespace
}  // namespace quenro
