// What a copy makes of answers that no healthy cloud gives.

#include <gmock/gmock.h>

#include "features/cloud/copies.h"
#include "support/fake_service.h"

namespace quenro::cloud {
namespace {

// A session answer carries two cookies, and the wanted one comes second with blanks around it:
// session("a") sends "  quenro=a ; HttpOnly". A client that read just the first cookie, or kept
// the blanks, would fail the tests that compare the token it stored or sent.
FakeAnswer session(std::string_view token) {
    return {.headers = {{"set-cookie", "other=1"}, {"set-cookie", fmt::format("  quenro={} ; HttpOnly", token)}}};
}

// The fake cloud is declared before the copy because the copy's setup needs its address, and
// members are built in the order of their declaration.
struct CloudClient : testing::Test {
    // A missing row reads as "(none)", so that a token stored as empty text can be told from one
    // that was never stored.
    std::string kept_token() const { return must(get_setting(*copy.core_db(), "cloud_token")).value_or("(none)"); }

    FakeService cloud;
    TestServer copy{self_hosted_copy_of(cloud.url())};
    Account anna = copy.account("anna");
};

// Each case begins without a token, so its first answer goes to the login and its second to the
// sync. The last case needs four: the sync is refused, the copy signs in once more, and a second
// refusal ends in asking for the password instead of another round.
TEST_F(CloudClient, ExplainsEveryFailure) {
    const struct {
        std::vector<FakeAnswer> answers;
        int status;
        std::string error;
    } cases[] = {
        {{{.ending = FakeAnswer::Ending::Break}}, 502, "The Quenro cloud at " + cloud.url() + " doesn't answer."},
        {{json_answer(200, "{}")}, 502, "The cloud didn't sign in."},
        {{json_answer(403, R"({"error": "Not you."})")}, 401, "Not you."},
        {{{.status = 500, .body = "<html>"}}, 401, "The cloud didn't take that name and password."},
        {{session("a"), {.body = "<html>"}}, 502, "The cloud's answer wasn't readable."},
        {{session("a"), json_answer(404, R"({"error": "Gone."})")}, 502, "Gone."},
        {{session("a"), json_answer(500, "[]")}, 502, "The cloud said no."},
        {{session("a"), json_answer(200, R"({"projects": null})")}, 502, "no projects"},
        {{session("a"), {.status = 401}, session("b"), {.status = 401}}, 401, "Your Quenro cloud password, please."},
    };
    for (const auto& [answers, status, error] : cases) {
        // A token kept from the case before would send the copy straight to the sync, which would
        // then take the answer queued for the login.
        must(delete_setting(*copy.core_db(), "cloud_token"));
        for (const auto& answer : answers) cloud.queue(answer);
        copy.expect({{.name = error,
                      .as = anna,
                      .request = with_password("/api/cloud/pull"),
                      .status = status,
                      .error = error}});
    }
    // After the last case, whose two sessions were both refused, the token is there but empty. No
    // case came through, so no time of a pull is noted either.
    EXPECT_EQ(kept_token(), "");
    EXPECT_EQ(must(get_setting(*copy.core_db(), "cloud_pulled")), std::nullopt);
}

TEST_F(CloudClient, SignsInOnlyWhenTheKeptSessionIsRefused) {
    const auto nothing_new = json_answer(200, R"({"projects": []})");
    must(set_setting(*copy.core_db(), "cloud_token", "old"));
    // Four answers serve two pulls. The first pull takes one with the old token; the second is
    // refused with 401, signs in, and repeats its sync with the new token.
    for (const auto& answer : {nothing_new, FakeAnswer{.status = 401}, session("new"), nothing_new})
        cloud.queue(answer);

    copy.call(anna, with_password("/api/cloud/pull"));
    copy.call(anna, with_password("/api/cloud/pull"));

    std::vector<std::string> asked;
    for (const auto& request : cloud.requests()) {
        // A request without a cookie shows as "-", which proves that the login doesn't send the
        // refused token along.
        asked.push_back(fmt::format("{} {}", request.path, request.headers.get("cookie").value_or("-")));
    }
    EXPECT_THAT(asked, testing::ElementsAre("/api/sync quenro=old", "/api/sync quenro=old", "/api/login -",
                                            "/api/sync quenro=new"));
    EXPECT_EQ(kept_token(), "new");
}

TEST_F(CloudClient, TheLinkIsGoodOnlyForTheFirstAccountsSession) {
    // With a token in place the check goes to the cloud. "Anna" matches the copy's anna whatever
    // the case of the letters, while another name, or signed being false, asks for a new sign-in.
    // A 503 counts as offline even when its body says all is well. The name in the answer is the
    // copy's own spelling.
    must(set_setting(*copy.core_db(), "cloud_token", "kept"));
    const std::pair<FakeAnswer, std::string> cases[] = {
        {json_answer(200, R"({"signed": true, "user": "Anna"})"), "ok"},
        {json_answer(200, R"({"signed": true, "user": "ben"})"), "signin"},
        {json_answer(200, R"({"signed": false, "user": "anna"})"), "signin"},
        {json_answer(503, R"({"signed": true, "user": "anna"})"), "offline"},
    };
    for (const auto& [answer, state] : cases) {
        cloud.queue(answer);
        EXPECT_EQ(copy.call(anna, post("/api/cloud/check")), (Object{{"state", state}, {"user", "anna"}}))
            << answer.body;
    }
}

TEST(CloudCheck, NamesNoAccountToAStranger) {
    TestServer server;
    const auto admin = server.admin();
    server.expect({
        {.name = "a stranger", .request = post("/api/cloud/check"), .has = Object{{"user", nullptr}}},
        {.name = "signed in", .as = admin, .request = post("/api/cloud/check"), .has = Object{{"user", "admin"}}},
    });
}

}  // namespace
}  // namespace quenro::cloud
