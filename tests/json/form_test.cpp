/*
 * Runs one small record type through both ways of reading JSON: from a parsed value and straight
 * from text. Results are turned back into JSON or into an error message, so that a table row needs
 * just an input and one expected string. The last test checks that the reader remembers whether a
 * failure lay in the syntax or in the shape of the data.
 */
#include "json/form.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/results.h"

// What only request bodies use. The rules that all records share are tested on the page model.

namespace quenro::json {
namespace {

// Has a member for each case: required, with a default, optional, a list with a non-empty default,
// and free-form.
struct Order {
    std::string item;
    std::int32_t count = 1;
    std::optional<double> tip;
    std::vector<std::string> tags = {"new"};
    Value extra;

    // The order of the keys matters, because a record may also be given as an array: the second
    // entry of ["tea",-2] is the count. An empty tip is left out when writing, whereas an empty
    // extra is written as null.
    static constexpr auto json_form =
        record("Order", key("item", &Order::item, required), key("count", &Order::count),
               key("tip", &Order::tip, omit_default), key("tags", &Order::tags), key("extra", &Order::extra));
};

// A success becomes JSON and a failure its bare message, so both fit the same column of expected
// texts.
std::string outcome(const Result<Order>& order) {
    return order ? to_text(*order) : order.error().message;
}

TEST(Form, RequiredDefaultedAndOptionalMembers) {
    const std::pair<std::string_view, std::string_view> rows[] = {
        {R"({"item":"tea"})", R"({"item":"tea","count":1,"tags":["new"],"extra":null})"},
        {R"({"item":"tea","tip":null,"tags":[]})", R"({"item":"tea","count":1,"tags":[],"extra":null})"},
        // Unknown keys before, between and after the known ones, and some that begin like them.
        {R"({"zz":[],"items":0,"tip":2,"item":"tea","ite":0,"j":1,"a":2})",
         R"({"item":"tea","count":1,"tip":2.0,"tags":["new"],"extra":null})"},
        {R"(["tea",-2,1,["a"],{"x":[]}])", R"({"item":"tea","count":-2,"tip":1.0,"tags":["a"],"extra":{"x":[]}})"},
        {R"({"count":2})", "missing field `item`"},
        {"[]", "missing field `item`"},
        {R"({"item":"tea","tip":"1"})", R"(invalid type: string "1", expected f64)"},
        {R"({"item":"tea","count":-2147483649})", "invalid value: integer `-2147483649`, expected i32"},
    };
    for (const auto& [text, expected] : rows) {
        Reader reader(text);
        // Parsing comes first here and must succeed, so the rows in this table have to be
        // well-formed JSON.
        EXPECT_EQ(outcome(from_value<Order>(must(parse(text)))), expected);
        // Reading from text adds the place to an error message, hence the comparison by prefix.
        EXPECT_THAT(outcome(read<Order>(reader)), testing::StartsWith(std::string(expected)));
    }
}

TEST(Form, TellsBadSyntaxFromAWrongShape) {
    const std::pair<std::string_view, bool> rows[] = {
        {R"({"item":tea})", true},
        {R"({"item":"tea")", true},
        {R"({"item":5})", false},
        {"{}", false},
    };
    for (const auto& [text, is_syntax] : rows) {
        Reader reader(text);
        EXPECT_FALSE(read<Order>(reader));
        // The flag tells an unquoted word or an unclosed object from a wrong type or a missing
        // member.
        EXPECT_EQ(reader.met_syntax_error(), is_syntax) << text;
    }
}

}  // namespace
}  // namespace quenro::json
