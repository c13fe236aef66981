/*
 * Drives a server's routes for connecting a designer to Stripe while a fake service plays Stripe's
 * part. A test first sets the fake's answers, then sends requests signed in as Anna or signed out.
 * It checks what the server replied, what the fake was asked, or what is left in Anna's settings.
 * Queued answers are used up in turn, so the exchanges in a table depend on their order and on how
 * many calls each makes.
 */
#include <fmt/core.h>
#include <gmock/gmock.h>

#include "db/settings.h"
#include "support/fake_service.h"
#include "support/results.h"
#include "support/test_server.h"

namespace quenro {
namespace {

using json::Object;

constexpr auto new_account = R"({"id": "acct_1"})";
constexpr auto new_link = R"({"url": "https://stripe.example/onboard"})";
// Shared by three refusals: a country of three letters, one with a digit, and a renewed link when
// no account is stored.
const std::string which_country = "Which country is your business in?";

// The card status sits four levels down, under the merchant configuration. With "active" the
// server reports ok as true, with "pending" as false.
std::string account_with_cards(std::string_view status) {
    const Object capabilities{{"card_payments", Object{{"status", status}}}};
    return json::write(Object{{"display_name", "Anna's"},
                              {"configuration", Object{{"merchant", Object{{"capabilities", capabilities}}}}}});
}

class ConnectedAccounts : public testing::Test {
protected:
    // The path is joined to the server's address with nothing between, so a page must start with
    // "/". One test leaves the slash out on purpose: ".evil.example/" then runs on from the
    // address, which no longer names this server.
    TestRequest connect(std::string_view country, std::string_view path = "/app") const {
        return post("/api/stripe/connect", Object{{"base", server.url() + std::string(path)}, {"country", country}});
    }

    // Reads the body of the newest request the fake received. Call it only after an exchange that
    // asked for a link: with no requests yet, back() has nothing to return.
    json::Value last_onboarding() const {
        return must(json::parse(stripe.requests().back().body))["use_case"]["account_onboarding"];
    }

    // Declared before the server, because the server's environment needs its address. Members are
    // destroyed in reverse, so the fake also outlives the server.
    FakeService stripe;
    TestServer server{{.environment = {{"QUENRO_STRIPE_URL", stripe.url()}},
                       .secret_files = {{"QUENRO_STRIPE_PLATFORM_FILE", "sk_test_platform"}}}};
    const Account anna = server.account("anna");
    const std::shared_ptr<DesignerDb> db = server.designer_db("anna");
    // These requests carry no sign-in of their own, so the same ones serve both for Anna and for
    // the signed-out cases.
    const TestRequest status = get("/api/stripe");
    const TestRequest again = get("/api/stripe/again");
    const TestRequest disconnect = post("/api/stripe/disconnect");
};

// Six answers serve five exchanges. The first connect uses two, an account and a refused link; the
// second uses one, since the account id was kept although the first attempt failed; the three
// status reads use one each.
TEST_F(ConnectedAccounts, AreMadeOnceAndTakeCardsWhenStripeSaysSo) {
    must(server.core_db()->execute("UPDATE users SET email = 'anna@example.com'"));
    stripe.queue(json_answer(200, new_account));
    stripe.queue(json_answer(400, R"({"error": {"message": "Try later."}})"));
    stripe.queue(json_answer(200, new_link));
    stripe.queue(json_answer(200, account_with_cards("pending")));
    stripe.queue(json_answer(200, account_with_cards("active")));
    stripe.queue(json_answer(502, "<html>"));
    // The country " CA " reaches Stripe as "ca". The second connect names no country at all and
    // still works, because the account already exists.
    server.expect({
        {.name = "no link", .as = anna, .request = connect(" CA "), .status = 502, .error = "Try later."},
        {.name = "the account stays", .as = anna, .request = connect(""), .contains = "stripe.example/onboard"},
        {.name = "pending", .as = anna, .request = status, .has = Object{{"acct", "acct_1"}, {"ok", false}}},
        {.name = "active",
         .as = anna,
         .request = status,
         .has = Object{{"ok", true}, {"name", "Anna's"}, {"platform", true}, {"test", true}, {"key", ""}}},
        {.name = "Stripe is down", .as = anna, .request = status, .has = Object{{"ok", false}}},
    });
    // The failed read made the reply say false, but the stored flag keeps the "1" of the last real
    // answer, so an outage doesn't count as a lost permission.
    EXPECT_EQ(must(get_setting(*db, "stripe_ok")), "1");

    const auto requests = stripe.requests();
    // An assertion that stops the test, since the lines below index up to the fourth request.
    ASSERT_EQ(requests.size(), 6);
    EXPECT_EQ(requests[0].path, "/v2/core/accounts");
    EXPECT_EQ(requests[0].headers.get("authorization"), "Bearer sk_test_platform");
    EXPECT_EQ(requests[0].headers.get("content-type"), "application/json");
    // Both sides are parsed before they are compared, so spacing doesn't matter. The user id goes
    // as the text "2", not as a number.
    EXPECT_EQ(must(json::parse(requests[0].body)), must(json::parse(R"({
        "display_name": "anna", "contact_email": "anna@example.com", "dashboard": "full",
        "identity": {"country": "ca"}, "metadata": {"quenro_user": "2"},
        "configuration": {"merchant": {"capabilities": {"card_payments": {"requested": true}}}},
        "defaults": {"responsibilities": {"fees_collector": "stripe", "losses_collector": "stripe"}}})")));
    // Request 1 was the refused link, so this one is the retry, with no second account made in
    // between.
    EXPECT_EQ(requests[2].path, "/v2/core/account_links");
    EXPECT_EQ(requests[3].path + "?" + requests[3].query, "/v2/core/accounts/acct_1?include[0]=configuration.merchant");

    server.expect({
        {.name = "disconnect", .as = anna, .request = disconnect, .has = Object{{"ok", true}}},
        {.name = "forgotten", .as = anna, .request = status, .has = Object{{"acct", ""}}},
    });
    // The flag is cleared along with the account id; otherwise it would still say "1" for an
    // account that is gone.
    EXPECT_EQ(must(get_setting(*db, "stripe_ok")), "0");
}

// Stripe needs two absolute addresses: where to return afterwards and where to get a fresh link.
// The server works them out from the page the designer came from or, when a link is renewed, from
// the request itself.
TEST_F(ConnectedAccounts, OnboardingLeadsBackToThisServer) {
    // With an account already stored, connect goes straight to asking for a link and accepts an
    // empty country.
    must(set_setting(*db, "stripe_acct", "acct_1"));
    stripe.respond_with([](const Request&) { return json_answer(200, new_link); });

    struct Case {
        std::string page;
        std::string root;
    };
    // The root is what stands before the API's path. "/app/settings" loses its last part and gives
    // "/app"; "/q/anna/admin.html" also loses the designer's folder and gives "/q";
    // "/sites/ANNA/admin.html" gives nothing, in capitals too.
    for (const auto& [page, root] : {Case{"", ""}, Case{"/app", ""}, Case{"/app/settings", "/app"},
                                     Case{"/sites/ANNA/admin.html", ""}, Case{"/q/anna/admin.html", "/q"}}) {
        // The page's own query is dropped: "/app?tab=1" comes back as "/app?stripe=back".
        server.call(anna, connect("", page.empty() ? "" : page + "?tab=1"));
        EXPECT_EQ(last_onboarding(), (Object{{"return_url", server.url() + page + "?stripe=back"},
                                             {"refresh_url", server.url() + root + "/api/stripe/again"}}));
    }

    // No page is sent here, so the root follows the request's headers. A forwarded host yields
    // https and the path "/quenro"; a forwarded prefix "/q" is added to the server's own address.
    // The explicit std::string gives the three pairs one type, which the list needs.
    for (const auto& [request, root] :
         {std::pair{again, server.url()},
          std::pair{with_header(again, "x-forwarded-host", "quenro.example"),
                    std::string("https://quenro.example/quenro")},
          std::pair{with_header(again, "x-forwarded-prefix", "/q"), server.url() + "/q"}}) {
        const auto response = server.send(anna, request);
        EXPECT_EQ(response.status, 303);
        EXPECT_EQ(response.header("location"), "https://stripe.example/onboard");
        EXPECT_EQ(last_onboarding(), (Object{{"return_url", root + "/sites/anna/admin.html?stripe=back"},
                                             {"refresh_url", root + "/api/stripe/again"}}));
    }
}

// The first eight exchanges are refused before Stripe is asked, which leaves both queued answers
// for "no id" and "not stored". An exchange that asks Stripe, put before those, would take their
// answers.
TEST_F(ConnectedAccounts, RefusalsSayWhy) {
    stripe.queue(json_answer(200, "{}"));
    stripe.queue(json_answer(200, new_account));
    // Disconnecting writes to this table by an INSERT as well, so this one break makes both of the
    // last two exchanges fail.
    break_writes(*db, "INSERT", "settings");
    server.expect({
        {.name = "status, signed out", .request = status, .status = 401},
        {.name = "connect, signed out", .request = connect("ca"), .status = 401},
        {.name = "disconnect, signed out", .request = disconnect, .status = 401},
        {.name = "again, signed out", .request = again, .status = 401, .contains = "Sign in to Quenro first"},
        {.name = "another host",
         .as = anna,
         .request = connect("ca", ".evil.example/"),
         .status = 400,
         .error = "no address to come back to"},
        {.name = "three letters", .as = anna, .request = connect("can"), .status = 502, .error = which_country},
        {.name = "a digit", .as = anna, .request = connect("c1"), .status = 502, .error = which_country},
        {.name = "again, no account", .as = anna, .request = again, .status = 502, .contains = which_country},
        {.name = "no id", .as = anna, .request = connect("ca"), .status = 502, .error = "Stripe didn't answer"},
        {.name = "not stored", .as = anna, .request = connect("ca"), .status = 500, .error = "broken"},
        {.name = "not forgotten", .as = anna, .request = disconnect, .status = 500, .error = "broken"},
    });
}

// Anna has a connected account and also a key of her own. Without the platform's key the account
// can't be used, while her own key is still reported, as "live".
TEST_F(ConnectedAccounts, AreNotOfferedWithoutAPlatformKey) {
    must(set_setting(*db, "stripe_acct", "acct_1"));
    must(set_setting(*db, "stripe", "sk_live_own"));
    server.setup.secret_files.clear();
    // The changed setup reaches the server only when it starts again.
    server.restart();

    server.expect({
        {.name = "status", .as = anna, .request = status, .has = Object{{"platform", false}, {"key", "live"}}},
        {.name = "connect",
         .as = anna,
         .request = connect("ca"),
         .status = 502,
         .error = "Card payments through Quenro aren't set up on this server."},
    });
    // The stored account alone must not cause a call, neither for the status nor for connecting.
    EXPECT_THAT(stripe.requests(), testing::IsEmpty());
}

TEST_F(ConnectedAccounts, ALateAnswerDoesNotUndoADisconnection) {
    must(set_setting(*db, "stripe_acct", "acct_1"));
    // The disconnection is sent from inside the fake's answer, so it lands after the status
    // request has asked Stripe and before it can store the result. The server has to handle it
    // while the first request is still waiting.
    stripe.respond_with([&](const Request&) {
        server.send(anna, disconnect);
        return json_answer(200, account_with_cards("active"));
    });

    server.call(anna, status);
    EXPECT_EQ(must(get_setting(*db, "stripe_acct")), "");
    // Storing the late "active" would have put "1" here, for an account that Anna had just let go.
    EXPECT_EQ(must(get_setting(*db, "stripe_ok")), "0");
}

}  // namespace
}  // namespace quenro
