#include <gmock/gmock.h>

#include "app/typed_body.h"

namespace quenro {
namespace {

struct Greeting {
    std::string name;
    int64_t times = 1;

    static constexpr auto json_form = json::record("Greeting", json::key("name", &Greeting::name, json::required),
                                                   json::key("times", &Greeting::times));
};

Request json_request(std::string body, std::string content_type = "application/json") {
    return {.headers = {{"content-type", std::move(content_type)}}, .body = std::move(body)};
}

TEST(TypedBody, IsReadOrRefusedByWhatIsWrong) {
    const auto read = typed_body<Greeting>(json_request(R"({"name": "Anna", "times": 2, "other": []})"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, "Anna");
    EXPECT_EQ(read->times, 2);

    const struct {
        std::string body, content_type;
        int status;
    } cases[] = {
        {.body = R"({"name": "Anna"})", .content_type = "text/plain", .status = 415},
        {.body = R"({"name": "Anna")", .content_type = "application/json", .status = 400},
        {.body = R"({"name": "Anna"} x)", .content_type = "application/json", .status = 400},
        {.body = R"({"times": 2})", .content_type = "application/json", .status = 422},
        {.body = R"({"name": 5})", .content_type = "application/json", .status = 422},
    };
    for (const auto& [body, content_type, status] : cases) {
        const auto refused = typed_body<Greeting>(json_request(body, content_type));
        ASSERT_FALSE(refused) << body;
        EXPECT_EQ(refused.error().status, status) << body;
    }
}

}  // namespace
}  // namespace quenro
