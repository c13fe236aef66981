#pragma once

#include <string>
#include <string_view>

#include <gmock/gmock.h>

#include "db/spend_user.h"
#include "support/fake_claude.h"
#include "support/results.h"
#include "support/test_server.h"

namespace quenro {

inline TestRequest generate(std::string_view prompt = "A bakery in Lisbon") {
    return post("/api/generate", json::Object{{"prompt", prompt}});
}

inline TestRequest vision(std::string content_type = "image/png", std::string_view query = "") {
    return {.method = "POST",
            .target = "/api/vision" + std::string(query),
            .headers = {{"content-type", std::move(content_type)}},
            .body = "picture"};
}

inline TestRequest edit(std::string_view instruction = "Make it blue") {
    return post("/api/edit", json::Object{{"instruction", instruction}});
}

inline TestRequest translate(std::string_view lang = "en") {
    return post("/api/translate", json::Object{{"lang", lang}});
}

// A server with a key, whose API gives an answer that every route can use unless another is queued.
class Assistant : public testing::Test {
protected:
    static constexpr auto key = "sk-ant-secret";

    void TearDown() override { EXPECT_THAT(server.log(), testing::Not(testing::HasSubstr(key))); }

    Asked last_asked() const { return Asked(api.requests().back()); }
    double spent_by(const Account& account) const { return must(user_spend_today(*server.core_db(), account.id)); }

    void restart_with(const std::map<std::string, std::string>& variables) {
        for (const auto& [name, value] : variables) server.setup.environment[name] = value;
        server.restart();
    }

    FakeService api{[](const Request&) { return claude_answer(json::Object{{"nodes", json::Array{json::Object{}}}}); }};
    TestServer server{{.environment = {{"QUENRO_ANTHROPIC_URL", api.url() + "/"}, {"ANTHROPIC_API_KEY", key}}}};
    const Account anna = server.account("anna");
};

}  // namespace quenro
