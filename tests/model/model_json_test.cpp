/*
 * Compares two ways to turn JSON into the page model: through a parsed value, and straight from
 * text. Tables of inputs go through both, first those that must give equal nodes, then those that
 * both refuse, then those where they differ. The differences follow from the order of work: one
 * parses the whole text before it looks at members, the other judges members as they come. Further
 * tests cover whole pages, collections and what is written back.
 */
#include "model/model_json.h"

#include <limits>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "json/json.h"
#include "support/results.h"

namespace quenro {
namespace {

// The whole text is parsed before the first member is looked at, so a syntax error anywhere hides
// a wrong type. The messages about shape carry no place, because a value doesn't know where it
// stood.
Result<Node> node_through_value(std::string_view text) {
    return node_from_value(TRY(json::parse(text)));
}

// Members are checked while they are read. The record reader stops at the end of the node, so
// finish is needed to refuse what follows it.
Result<Node> node_through_text(std::string_view text) {
    json::Reader reader(text);
    Node node = TRY(read_node_record(reader));
    TRY(reader.finish());
    return node;
}

TEST(ModelJson, BothReadersAcceptTheSameForms) {
    const struct {
        std::string_view text;
        Node node;
    } rows[] = {
        {"{}", {}},
        {"[]", {}},
        {R"({"scene":[],"hover":{},"Name":"x","name ":null,"?":[{"a":null}],"?":1})", {}},
        {R"({"n\u0061me":"a","level":255,"kind":"video"})", {.kind = Kind::Video, .name = "a", .level = 255}},
        {R"(["n1",{"slot":null}])", {.id = "n1", .kind = Kind::Slot}},
        {R"({"style":{"bg":"x","width":"1"},"name":"a","id":"b"})",
         {.id = "b", .name = "a", .style = {.width = "1", .bg = "x"}}},
        {R"({"layout":["row",8,[1,2.5,-3,1e2]]})",
         {.layout = {.direction = "row", .gap = 8, .padding = {1, 2.5, -3, 100}}}},
        {R"({"hover":["a","b","c","d",true]})",
         {.hover = Hover{.bg = "a", .color = "b", .border = "c", .shadow = "d", .lift = true}}},
        {R"({"scene":{"float":true,"exhibits":[["picture"]]}})",
         {.scene = Scene3d{.floating = true, .exhibits = {{.kind = "picture"}}}}},
        {R"({"i18n":{"fa":"1","":"2","fa":"3"}})", {.i18n = {{"", "2"}, {"fa", "3"}}}},
        {R"({"style":{"radius":3.4028235e38}})", {.style = {.radius = std::numeric_limits<float>::max()}}},
    };
    for (const auto& [text, node] : rows) {
        // Both sides are turned back into values, so a mismatch is found in any member that gets
        // written.
        EXPECT_EQ(node_to_value(must(node_through_value(text))), node_to_value(node)) << text;
        EXPECT_EQ(node_to_value(must(node_through_text(text))), node_to_value(node)) << text;
    }
}

// The column is that of the last byte read: the end of a scalar, as with 256 at 12, or the opening
// bracket of a list or map. A 1.0 isn't accepted as an integer, and neither is -0, which is read
// as a float. The number -1e39 fits a double but not a float, so it parses and is refused only by
// the member.
TEST(ModelJson, BothReadersRefuseInTheSameWords) {
    const struct {
        std::string_view text;
        std::string_view message;
        int column;
    } rows[] = {
        {"null", "invalid type: null, expected struct Node", 4},
        {R"({"phone":true})", "invalid type: boolean `true`, expected struct Over", 13},
        {R"({"name":5})", "invalid type: integer `5`, expected a string", 9},
        {R"({"cart":[]})", "invalid type: sequence, expected a boolean", 9},
        {R"({"children":{}})", "invalid type: map, expected a sequence", 13},
        {R"({"children":["a",null]})", "invalid type: null, expected a string", 21},
        {R"({"data":[]})", "invalid type: sequence, expected a map", 9},
        {R"({"level":256})", "invalid value: integer `256`, expected u8", 12},
        {R"({"level":1.0})", "invalid type: floating point `1.0`, expected u8", 12},
        {R"({"level":-0})", "invalid type: floating point `-0.0`, expected u8", 11},
        {R"({"layout":{"columns":-1}})", "invalid value: integer `-1`, expected u32", 23},
        {R"({"style":{"font_weight":65536}})", "invalid value: integer `65536`, expected u16", 29},
        {R"({"layout":{"gap":"é\"\n\u0000\b\u0085"}})", R"(invalid type: string "é\"\n\0\u{8}\u{85}", expected f32)",
         39},
        {R"({"layout":{"gap":-1e39}})", "number out of range", 22},
        {R"({"layout":{"padding":12}})", "invalid type: integer `12`, expected an array of length 4", 23},
        {R"({"layout":{"padding":[1,2,3]}})", "invalid length 3, expected an array of length 4", 28},
        {R"({"kind":{"box":1}})", "invalid type: integer `1`, expected unit", 16},
        {R"({"kind":"Box"})",
         "unknown variant `Box`, expected one of `box`, `text`, `heading`, `button`, `input`, `image`, `icon`, `link`, "
         "`divider`, `slot`, `scene`, `video`",
         13},
    };
    for (const auto& [text, message, column] : rows) {
        EXPECT_EQ(error_of(node_through_value(text)), message);
        // The reader from text gives the same words and adds the place, which is why the table
        // keeps the column apart.
        EXPECT_EQ(error_of(node_through_text(text)), fmt::format("{} at line 1 column {}", message, column));
    }
}

// A value keeps the later of two equal keys, so a bad first one goes unseen, and it hands out
// members in byte order, so "id" is refused before "text". The reader from text stops at the first
// problem in the text. It also refuses a repeated record field, and passes over an unknown 1e400
// that parsing rejects as out of range.
TEST(ModelJson, WhereTheReadersDiffer) {
    // What error_of gives for a success, so that a row can also say that one of the two readers
    // accepts the text.
    constexpr std::string_view reads = "(no failure)";
    const struct {
        std::string_view text;
        std::string_view through_value;
        std::string_view through_text;
    } rows[] = {
        {"{\"id\":\"a\",\n \"id\":\"b\"}", reads, "duplicate field `id` at line 2 column 5"},
        {R"({"data":{"a":5,"a":"b"}})", reads, "invalid type: integer `5`, expected a string at line 1 column 14"},
        {R"({"text":1,"id":2})", "invalid type: integer `2`, expected a string",
         "invalid type: integer `1`, expected a string at line 1 column 9"},
        {R"({"id":1,})", "trailing comma at line 1 column 9",
         "invalid type: integer `1`, expected a string at line 1 column 7"},
        {R"({"hover":["","","","",true,0,0]})", "invalid length 7, expected fewer elements in array",
         "trailing characters at line 1 column 28"},
        {R"({"layout":{"padding":[1,2,3,4,5]}})", "invalid length 5, expected fewer elements in array",
         "trailing characters at line 1 column 31"},
        {R"({"layout":{"padding":[1,2,3,4,]}})", "trailing comma at line 1 column 31",
         "trailing comma at line 1 column 31"},
        {R"({"kind":3})", "invalid type: integer `3`, expected string or map", "expected value at line 1 column 9"},
        {R"({"kind":{}})", "invalid value: map, expected map with a single key", "expected value at line 1 column 10"},
        {R"({"kind":{"box":null,"text":null}})", "invalid value: map, expected map with a single key",
         "expected value at line 1 column 26"},
        {R"({"other":1e400})", "number out of range at line 1 column 14", reads},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(error_of(node_through_value(row.text)), row.through_value) << row.text;
        EXPECT_EQ(error_of(node_through_text(row.text)), row.through_text) << row.text;
    }
}

// The record reader above takes a node as an object or an array. This one refuses the array at its
// opening bracket.
TEST(ModelJson, ReadNodeTakesOnlyTheObjectForm) {
    json::Reader object(R"({"name":"a"})");
    EXPECT_EQ(must(read_node(object)).name, "a");
    json::Reader array(R"(["n1"])");
    EXPECT_EQ(error_of(read_node(array)), "invalid type: sequence, expected struct Node at line 1 column 1");
}

TEST(ModelJson, APageIsReadStraightFromText) {
    // Like the helper for nodes, this calls finish, so text after the page is refused too.
    const auto read = [](std::string_view text) -> Result<Page> {
        json::Reader reader(text);
        Page page = TRY(read_page(reader));
        TRY(reader.finish());
        return page;
    };

    // The array form gives name and width in that order, and 4294967295 is the largest width that
    // fits. The unknown token "?" holds a number out of range, which is no error in a value that
    // is skipped. Node "b" gets no id from its key in the map.
    const std::pair<std::string_view, Page> pages[] = {
        {R"( ["Home", 1280] )", {.name = "Home", .width = 1280}},
        {R"({"tokens":{"Font":"x","?":[{"a":[null,{}]},1e400],"font":"Lato"},"width":4294967295})",
         {.width = 4294967295, .tokens = {.font = "Lato"}}},
        {R"({"nodes":{"a":["a",{"video":null}],"b":{"scene":{"spin":1e1,"pitch":2}}}})",
         {.nodes = {{"a", {.id = "a", .kind = Kind::Video}}, {"b", {.scene = Scene3d{.spin = 10, .pitch = 2}}}}}},
    };
    for (const auto& [text, page] : pages) EXPECT_EQ(must(read(text)), page) << text;

    // Syntax is checked in skipped values too, so the stray comma under "?" is reported before the
    // wrong font type after it. The first "ink" is refused as soon as it is read, although a later
    // one would replace it. The width is one more than 32 bits can hold.
    const std::pair<std::string_view, std::string_view> refusals[] = {
        {R"({"tokens":{"font":"a","font":"a"}})", "duplicate field `font` at line 1 column 28"},
        {R"({"tokens":{"colors":{"ink":5,"ink":"#000"}}})",
         "invalid type: integer `5`, expected a string at line 1 column 28"},
        {R"({"tokens":{"?":[1,,2],"font":5}})", "expected value at line 1 column 19"},
        {R"({"width":4294967296})", "invalid value: integer `4294967296`, expected u32 at line 1 column 19"},
        {R"({"nodes":[]})", "invalid type: sequence, expected a map at line 1 column 10"},
        {R"({"nodes":{"a":{"phone":[false,"","","","","","","","","","",""]}}})",
         "trailing characters at line 1 column 61"},
        {"{\n\"nodes\":{\"a\":{\"kind\":\"Video\"}}}",
         "unknown variant `Video`, expected one of `box`, `text`, `heading`, `button`, `input`, `image`, `icon`, "
         "`link`, `divider`, `slot`, `scene`, `video` at line 2 column 28"},
    };
    for (const auto& [text, message] : refusals) EXPECT_EQ(error_of(read(text)), message) << text;
}

TEST(ModelJson, ANodeGivenTwiceKeepsNothingOfTheFirst) {
    json::Reader reader(R"({"nodes":{"n1":{"name":"first"},"n1":{"text":"second"}}})");
    // The second node replaces the first instead of being merged into it, so the name is empty
    // again. Repeated keys of a map are allowed here, unlike repeated fields of a record.
    EXPECT_EQ(must(read_page(reader)).nodes, (NodeMap{{"n1", {.text = "second"}}}));
}

TEST(ModelJson, AValueHoldsKeysInByteOrderAndFloatsAsDoubles) {
    // The gap is a float and is widened to a double inside the value, so it shows more digits than
    // a float written directly, which would give 0.1. Members with default values are written as
    // well.
    EXPECT_EQ(json::write(layout_to_value({.gap = 0.1F, .columns = 3})),
              R"({"align":"","columns":3,"direction":"","gap":0.10000000149011612,"justify":"",)"
              R"("padding":[0.0,0.0,0.0,0.0],"wrap":false})");
}

TEST(ModelJson, ASceneIsWrittenOnlyWhenItDiffersFromTheDefault) {
    // Minus zero compares equal to zero, so this scene still counts as the default and is left
    // out.
    EXPECT_FALSE(node_to_value({.scene = Scene3d{.yaw = -0.0F}}).contains("scene"));
    // One changed member is enough to have the scene written, and then with all 17 members, not
    // just the changed one.
    EXPECT_EQ(node_to_value({.scene = Scene3d{.likes = false}})["scene"].members().size(), 17);
}

TEST(ModelJson, CollectionsHoldOnlyTexts) {
    const auto read = [](std::string_view text) { return collections_from_value(must(json::parse(text))); };

    const Collection menu{.id = "menu", .fields = {{.key = "price"}}, .items = {{{"price", "29"}}}};
    // The field is given in its array form, where the first entry is the key.
    EXPECT_THAT(must(read(R"([{"id":"menu","fields":[["price"]],"items":[{"price":"29"}]}])")),
                testing::ElementsAre(menu));
    // The empty collection in front is accepted, so the refusal comes from the number in the
    // second one. Prices too have to be texts. The message has no place because the text was
    // parsed into a value first.
    EXPECT_EQ(error_of(read(R"([{},{"items":[{"price":29}]}])")), "invalid type: integer `29`, expected a string");
    EXPECT_EQ(error_of(read("null")), "invalid type: null, expected a sequence");
}

}  // namespace
}  // namespace quenro
