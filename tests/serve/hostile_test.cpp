// Every route, tried by those who have no right to it and with requests that no honest client sends.

#include <algorithm>
#include <deque>
#include <ranges>
#include <span>

#include <gmock/gmock.h>

#include "app/app_state.h"
#include "app/request_body.h"
#include "base/crypto.h"
#include "base/text.h"
#include "hostile_requests.h"
#include "route_samples.h"
#include "serve/routes.h"
#include "support/results.h"
#include "support/scratch.h"
#include "victim.h"

namespace quenro {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

using Names = std::set<std::string>;

Names lacking_in(const Names& names, const Names& wanted) {
    Names lacking;
    std::ranges::set_difference(wanted, names, std::inserter(lacking, lacking.end()));
    return lacking;
}

Names served_routes() {
    const auto folder = scratch_folder();
    Settings settings;
    settings.data_dir = folder.path();
    FeatureStates features(settings);
    AppState state(std::move(settings));
    const auto table = build_routes(state, features);
    return {table.names().begin(), table.names().end()};
}

Names documented_routes() {
    const auto document = must(read_file(ROUTES_DOCUMENT));
    Names routes;
    for (const auto line : split(document, "\n")) {
        if (const auto row = strip_prefix(line, "| `")) routes.emplace(before_any(*row, "?`"));
    }
    return routes;
}

TEST(Routes, EachHasASampleAndIsDocumented) {
    const auto served = served_routes();
    Names sampled;
    for (const auto& sample : route_samples) sampled.emplace(sample.route);

    EXPECT_THAT(lacking_in(sampled, served), IsEmpty()) << "add these to route_samples.h";
    EXPECT_THAT(lacking_in(documented_routes(), served), IsEmpty()) << "add these to docs/routes.md";
    EXPECT_THAT(lacking_in(served, sampled), IsEmpty()) << "route_samples.h has routes that aren't served";
    EXPECT_THAT(lacking_in(served, documented_routes()), IsEmpty()) << "docs/routes.md has routes that aren't served";
}

bool is_left_by_visitors(std::string_view belonging) {
    return is_one_of(before_any(belonging, " /"),
                     {"entries", "entry_days", "likes", "notes", "hits", "orders", "order_days", "shop_customers",
                      "shop_tokens", "shop_resets", "chat_people", "chat_tokens", "chat_msgs", "chat_writers", "chat"});
}

class Hostile : public testing::Test {
protected:
    // Gives the statuses. Several requests are under way at once, so that their pauses after wrong guesses overlap.
    std::vector<int> attack(const Account& caller, const std::vector<TestRequest>& requests) {
        constexpr size_t most_at_once = 100;
        std::vector<int> statuses;
        std::deque<TestClient> waiting;
        const auto finish_oldest = [&] {
            statuses.push_back(expect_harmless(requests[statuses.size()], waiting.front().read_response()));
            waiting.pop_front();
        };

        for (const auto& request : requests) {
            if (waiting.size() == most_at_once) finish_oldest();
            waiting.emplace_back(victim.server.port()).start(sent_by(caller, request));
        }
        while (!waiting.empty()) finish_oldest();
        return statuses;
    }

    // Since the last call, nothing that Vera had at first has changed, and only a visitor's route has added to it.
    void expect_victim_untouched(Access access) {
        const auto now = victim.belongings();
        auto gone = lacking_in(now, last_seen_);
        auto added = lacking_in(last_seen_, now);
        if (access == Access::Visitor) {
            // A count that visitors' messages, entries and orders raise changes as they write.
            std::erase_if(gone, [&](const auto& belonging) {
                return !at_first_.contains(belonging) ||
                       is_one_of(before_any(belonging, " "), {"chat_writers", "entry_days", "order_days"});
            });
            std::erase_if(added, is_left_by_visitors);
        }
        EXPECT_THAT(gone, IsEmpty());
        EXPECT_THAT(added, IsEmpty());
        last_seen_ = now;
    }

    Victim victim;
    const Account nobody{};

private:
    TestRequest sent_by(const Account& caller, TestRequest request) {
        for (auto* text : {&request.target, &request.body}) {
            // A new person each time, since each may send only so often.
            if (text->contains("$chat")) *text = replace_all(*text, "$chat", victim.join_chat());
            if (text->contains("$customer")) *text = replace_all(*text, "$customer", customer_token());
        }
        if (!caller.token.empty()) request.headers.set("cookie", "quenro=" + caller.token);
        return victim.from_new_client(std::move(request));
    }

    const std::string& customer_token() {
        const auto is_signed_in = victim.server.send(get("/api/shop/veras/me?t=" + customer_token_)).status == 200;
        if (!is_signed_in) customer_token_ = victim.join_shop();
        return customer_token_;
    }

    int expect_harmless(const TestRequest& request, const TestResponse& response) const {
        SCOPED_TRACE(fmt::format("{} {:.200} with {:?}, answered {:?}", request.method, request.target,
                                 request.body.substr(0, 400), response.body.substr(0, 200)));
        EXPECT_NE(response.status, 0) << "no answer";
        EXPECT_NE(response.status, 500);

        auto answer = response.body;
        for (const auto& [name, value] : response.headers) answer += value;
        for (const auto& secret : victim.secrets) EXPECT_FALSE(answer.contains(secret)) << "it shows " << secret;
        return response.status;
    }

    const Belongings at_first_ = victim.belongings();
    Belongings last_seen_ = at_first_;
    std::string customer_token_;
};

TEST_F(Hostile, TheOwnerDoesSeeWhatTheOthersMustNot) {
    for (const auto* path : {"projects", "projects/veras", "projects/veras/versions/1", "projects/veras/examples",
                             "projects/veras/customers", "forms/veras", "orders/veras", "stats/veras", "domains", "me",
                             "stripe", "sync", "export"}) {
        const auto answer = victim.server.send(victim.vera.owner, get(fmt::format("/api/{}", path)));
        EXPECT_THAT(answer.body, HasSubstr(Victim::marker)) << path;
    }
}

TEST_F(Hostile, StrangersAndOtherDesignersAreKeptOut) {
    const Account forger{.token = sha256_hex(victim.vera.owner.token)};
    for (const auto& sample : route_samples) {
        SCOPED_TRACE(sample.route);
        const auto request = sample_request(sample, victim.vera);
        if (sample.access == Access::Anyone || sample.access == Access::Visitor) continue;

        EXPECT_EQ(attack(nobody, {request})[0], 401);
        EXPECT_EQ(attack(forger, {request})[0], 401);
        const auto as_designer = attack(victim.server.account("eve"), {request})[0];
        if (sample.access != Access::Designer) EXPECT_EQ(as_designer, 403);
        if (sample.access == Access::Owner) EXPECT_EQ(attack(victim.server.admin(), {request})[0], 403);
        expect_victim_untouched(sample.access);
    }
}

TEST_F(Hostile, NoPathLeadsOutOfItsFolder) {
    std::vector<TestRequest> requests;
    for (const std::string_view start : {"/", "/sites/", "/sites/vera/", "/sites/vera/shop/", "/download/"}) {
        for (const auto way_up : ways_up) {
            for (std::string path(start); path.size() <= start.size() + (5 * way_up.size()); path += way_up) {
                for (const auto* file : {"data.db", "quenro.db", "data/quenro.db", "QUENRO_PASSWORD_FILE"}) {
                    requests.push_back(get(path + file));
                    if (start == "/") requests.push_back(with_header(get(path + file), "host", victim.vera.domain));
                }
            }
        }
    }
    requests.push_back(get("/" + (victim.server.data_dir() / "quenro.db").native()));
    attack(nobody, requests);
}

TEST_F(Hostile, OnlyADesignersTablesMayHoldManyValues) {
    const auto eve = victim.intruder();
    const json::Object body{{"collections", json::Array{}}, {"k", "view"}, {"more", json::Array(most_body_values)}};
    const auto* refusal = "too many values";
    victim.server.expect({
        {.name = "signing in", .request = post("/api/login", body), .status = 400, .contains = refusal},
        {.name = "a hit", .request = post("/api/hit/veras", body)},
        {.name = "tables", .request = put("/api/projects/eves/tables", body), .status = 400, .contains = refusal},
        {.name = "her tables", .as = eve.owner, .request = put("/api/projects/eves/tables", body)},
    });
    expect_victim_untouched(Access::Anyone);
}

// The routes of one kind of access make a test, so that the kinds can run side by side.
class HostileRequests : public Hostile, public testing::WithParamInterface<Access> {};

TEST_P(HostileRequests, HarmNobody) {
    for (const auto& sample : route_samples) {
        if (sample.access != GetParam()) continue;
        SCOPED_TRACE(sample.route);
        const auto eve = victim.intruder();

        auto at_victim = hostile_requests(sample, victim.vera);
        at_victim.push_back(sample_request(sample, victim.vera));
        const bool is_open = sample.access == Access::Anyone || sample.access == Access::Visitor;
        attack(is_open ? nobody : eve.owner, at_victim);
        // Only at her own site does Eve get past the check of access, to the code that reads the rest.
        if (sample.access == Access::Owner) attack(eve.owner, hostile_requests(sample, eve));
        expect_victim_untouched(sample.access);
    }
    EXPECT_THAT(victim.server.log(), Not(HasSubstr("a task failed")));
}

std::string name_of(const testing::TestParamInfo<Access>& kind) {
    return std::array{"Anyone", "Visitor", "Designer", "Owner"}.at(kind.index);
}

INSTANTIATE_TEST_SUITE_P(For, HostileRequests,
                         testing::Values(Access::Anyone, Access::Visitor, Access::Designer, Access::Owner), name_of);

TEST_F(Hostile, AnAdminsMistakesCrashNothing) {
    for (const auto& sample : route_samples) {
        if (sample.access != Access::Admin || sample.route == "POST /api/host/stop") continue;
        SCOPED_TRACE(sample.route);
        auto requests = hostile_requests(sample, victim.intruder());
        // An admin may see the secrets.
        victim.secrets.clear();
        attack(victim.server.admin(), requests);
    }
}

}  // namespace
}  // namespace quenro
