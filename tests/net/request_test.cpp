/*
 * Checks how a request's path, query, content type, form and cookies are read, and which headers
 * may be sent. Readers that can refuse return a `Result`, which `status_of` reduces to a number to
 * compare. The others give an optional value, where an empty string means present but empty.
 */
#include "net/request.h"

#include <gmock/gmock.h>

namespace quenro {
namespace {

template <class T>
int status_of(const Result<T, Refusal>& result) {
    // Success counts as 200, so that one comparison covers both outcomes.
    return result ? 200 : result.error().status;
}

Request with_type(std::string content_type, std::string body = {}) {
    return {.headers = {{"Content-Type", std::move(content_type)}}, .body = std::move(body)};
}

TEST(Request, ReadsPathNumbersAndQueries) {
    // "huge" is one more than a signed 64-bit integer can hold, and must be refused rather than
    // wrap round. Of the two values of `a` the last one counts, with its `+` read as a space.
    const Request request{.query = "a=1&b&a=2+3", .path_parameters = {{"id", "-7"}, {"huge", "9223372036854775808"}}};
    EXPECT_EQ(request.path_integer("id").value(), -7);
    EXPECT_EQ(status_of(request.path_integer("huge")), 400);
    EXPECT_EQ(request.query_value("a"), "2 3");
    EXPECT_EQ(request.query_value("b"), "");
    EXPECT_EQ(request.query_value("c"), std::nullopt);
}

TEST(Request, ReadersGoByTheContentType) {
    EXPECT_EQ(status_of(with_type("Application/JSON ; charset=utf-8").require_json_content()), 200);
    EXPECT_EQ(status_of(with_type("application/ld+json").require_json_content()), 200);
    // Only the type itself counts, not a parameter that happens to contain the right words.
    EXPECT_EQ(status_of(with_type("text/plain; a=application/json").require_json_content()), 415);
    EXPECT_EQ(status_of(Request().require_json_content()), 415);

    const std::string form = "application/x-www-form-urlencoded";
    // Pairs keep their order and their duplicates, unlike `query_value`, which picks one.
    EXPECT_EQ(with_type(form, "b=1&a=2&b=3").form_pairs().value(), (TextPairs{{"b", "1"}, {"a", "2"}, {"b", "3"}}));
    EXPECT_EQ(status_of(with_type("application/json", "a=1").form_pairs()), 415);
    // A million separators hold no name and no value, yet the form is refused as too large.
    EXPECT_EQ(status_of(with_type(form, std::string(1'000'000, '&')).form_pairs()), 413);
}

TEST(Request, FindsACookieByItsExactNameInTheFirstHeader) {
    // Neither `myid` nor `ID` matches. The first `id` wins over the later one, and its value keeps
    // the quotes and the inner `=`.
    EXPECT_EQ(find_cookie({{"cookie", "myid=1; ID=2;  id=\"3=\" ; id=4"}}, "id"), "\"3=\"");
    EXPECT_EQ(find_cookie({{"cookie", "id="}}, "id"), "");
    EXPECT_EQ(find_cookie({{"cookie", "a=1"}, {"cookie", "id=2"}}, "id"), std::nullopt);
    // One byte outside ASCII makes the whole header unreadable, even for the cookie after it.
    EXPECT_EQ(find_cookie({{"cookie", "a=é; id=2"}}, "id"), std::nullopt);
}

TEST(Headers, SendOnlyTokenNamesAndValuesWithoutControls) {
    struct Case {
        std::string name;
        std::string value;
        bool can_be_sent;
    };
    // Bytes above 0x7f pass in a value but not in a name, and tab is the one control character
    // that passes. The explicit length keeps the NUL in its string.
    const std::vector<Case> cases{
        {"X-Ok_1.!#$%&'*+^`|~", "tab\tand \x80\xff bytes", true},
        {"", "a", false},
        {"a b", "a", false},
        {"a:b", "a", false},
        {"caf\xc3\xa9", "a", false},
        {"a", "line\r\nset-cookie: a=b", false},
        {"a", std::string("nul\0", 4), false},
        {"a", "del\x7f", false},
    };
    for (const auto& [name, value, can_be_sent] : cases) {
        const Headers fields{{name, value}};
        EXPECT_EQ(fields.can_be_sent(), can_be_sent) << name << ": " << value;
    }

    Headers headers;
    for (int index = 0; index < 20; ++index) headers.add(index % 2 ? "X-Many" : "x-MANY", std::to_string(index));
    EXPECT_EQ(headers.get_all("X-MANY").size(), 20U);
    // Names are stored in lower case: the first one was added as `x-MANY`.
    EXPECT_EQ(headers.begin()->name, "x-many");
}

}  // namespace
}  // namespace quenro
