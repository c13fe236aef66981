/*
 * Checks the test message that an account can have sent to its notification address, using fake
 * mail and web services that record what reaches them. Mail and push report failure differently: a
 * request for a mail is answered with 200 before the outcome is known, so a failed mail shows only
 * in the log, while a push is waited for and its failure is in the answer. The tests go through
 * the forms of the SMTP address, the ways in which either can fail, and services that don't reply.
 */
#include <csignal>
#include <future>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "features/accounts/account_requests.h"
#include "support/fake_service.h"
#include "support/test_mail_server.h"

namespace quenro {
namespace {

using json::Object;
using testing::HasSubstr;

const std::string mail_failed = "Quenro: mail to a customer of Quenro failed: ";

// Saves the address first, as the test request itself names none. The last call is `send`, so the
// caller gets the answer whatever its status.
TestResponse test_notification(TestServer& server, std::string_view target, std::string_view name = "anna") {
    const auto account = server.account(name);
    server.call(account, put("/api/me", Object{{"notify", target}}));
    return server.send(account, post("/api/me/test"));
}

// A server that signs in to `mail` with a password, which no log line may show.
ServerSetup sending_to(const TestMailServer& mail, std::string_view scheme, std::string_view rest) {
    auto environment = mail.environment();
    // User and password hold characters that divide an address, so they are percent-encoded:
    // `anna%40shop` is `anna@shop` and `hunter%3A2` is `hunter:2`.
    environment["QUENRO_SMTP"] = fmt::format("{}://anna%40shop:hunter%3A2@{}{}", scheme, mail.address(), rest);
    return {.environment = environment};
}

TEST(TestNotification, IsMailedInEveryFormOfTheSmtpAddress) {
    // The address and the server's offer decide together. `opportunistic` encrypts where STARTTLS
    // is offered and sends in the clear where it isn't; `smtp` without a query stays in the clear
    // even if STARTTLS is offered.
    const struct {
        MailTls offered;
        std::string scheme, query;
        bool encrypted;
    } forms[] = {
        {.offered = MailTls::Implicit, .scheme = "smtps", .encrypted = true},
        {.offered = MailTls::StartTls, .scheme = "smtp", .query = "?tls=required", .encrypted = true},
        {.offered = MailTls::StartTls, .scheme = "smtp", .query = "?tls=opportunistic", .encrypted = true},
        {.offered = MailTls::None, .scheme = "smtp", .query = "?tls=opportunistic", .encrypted = false},
        {.offered = MailTls::StartTls, .scheme = "smtp", .encrypted = false},
    };
    for (const auto& [offered, scheme, query, encrypted] : forms) {
        SCOPED_TRACE(scheme + query);
        TestMailServer mail(offered);
        // The path is the name that the server greets with, percent-encoded as well:
        // `/shop%2Eexample/` gives `shop.example`.
        TestServer server(sending_to(mail, scheme, "/shop%2Eexample/" + query));
        EXPECT_EQ(test_notification(server, "desk@example.com").status, 200);

        const auto received = mail.next();
        EXPECT_EQ(received.encrypted, encrypted);
        EXPECT_EQ(received.login, "anna@shop:hunter:2");
        EXPECT_EQ(received.greeting_name, "shop.example");
        EXPECT_EQ(received.to, "desk@example.com");
        EXPECT_EQ(received.subject, "Quenro: notifications work");
    }
}

TEST(TestNotification, AMailThatCannotGoSafelyIsLoggedWithoutThePassword) {
    // With SSL_CERT_FILE changed, the mail server's certificate isn't accepted. Even
    // `opportunistic` must then give up and not fall back to sending in the clear. `required`
    // gives up where there is no STARTTLS.
    const struct {
        MailTls offered;
        std::string scheme, query;
        std::map<std::string, std::string> changes;
        std::string reason;
    } cases[] = {
        {.offered = MailTls::Implicit, .scheme = "smtps", .changes = {{"SSL_CERT_FILE", ""}}, .reason = "certificate"},
        {.offered = MailTls::StartTls,
         .scheme = "smtp",
         .query = "?tls=opportunistic",
         .changes = {{"SSL_CERT_FILE", ""}},
         .reason = "certificate"},
        {.offered = MailTls::None, .scheme = "smtp", .query = "?tls=required", .reason = "STARTTLS"},
    };
    for (const auto& [offered, scheme, query, changes, reason] : cases) {
        const TestMailServer mail(offered);
        auto setup = sending_to(mail, scheme, query);
        for (const auto& [name, value] : changes) setup.environment[name] = value;
        TestServer server(setup);
        EXPECT_EQ(test_notification(server, "desk@example.com").status, 200);

        // The 200 above says nothing about the mail, so the failure has to be awaited in the log.
        ASSERT_TRUE(eventually([&] { return server.log().contains(mail_failed); })) << reason;
        // `hunter` is in both spellings of the password, `hunter%3A2` and `hunter:2`, so neither
        // can slip through.
        EXPECT_THAT(server.log(), testing::AllOf(HasSubstr(reason), testing::Not(HasSubstr("hunter"))));
        EXPECT_FALSE(mail.has_unread()) << reason;
    }
}

TEST(TestNotification, SaysWhyItDidNotArrive) {
    FakeService push;
    TestServer server;
    const auto outcome_for = [&](std::string_view target) {
        const auto response = test_notification(server, target);
        return fmt::format("{} {}", response.status, json_of(response)["error"].string_or());
    };
    // Answers for the first three pushes, in this order. 598 has no standard reason phrase, which
    // is why its message ends in `<unknown status code>`.
    for (const int status : {204, 404, 598}) push.queue({.status = status});

    // A success has no `error`, so only the space follows the status.
    EXPECT_EQ(outcome_for(push.url()), "200 ");
    EXPECT_EQ(push.requests().at(0).headers.get("title"), "Quenro");
    EXPECT_EQ(outcome_for(push.url()), "502 The address answered 404 Not Found");
    EXPECT_EQ(outcome_for(push.url()), "502 The address answered 598 <unknown status code>");
    EXPECT_THAT(outcome_for("http://127.0.0.1:1"), testing::StartsWith("502 Couldn't reach it: "));
    // This server was started without a mail environment, so an email address gets 503 and not the
    // 200 of the tests above.
    EXPECT_THAT(outcome_for("desk@example.com"), testing::StartsWith("503 Mail isn't set up on this server yet"));
    EXPECT_EQ(outcome_for(""), "400 Save a notification address first.");
    EXPECT_EQ(server.send(post("/api/me/test")).status, 401);
}

TEST(TestNotification, ServicesThatHangHoldUpNothingElse) {
    constexpr size_t more_than_workers = 70;
    FakeService silent([](const Request&) { return FakeAnswer{.ending = FakeAnswer::Ending::Hang}; });
    FakeService healthy([](const Request&) { return FakeAnswer{}; });
    TestMailServer mail;
    TestServer server({.environment = mail.environment()});
    const auto mailed = server.account("mailed");
    const auto pushed = server.account("pushed");
    server.call(mailed, put("/api/me", Object{{"notify", "stuck@example.com"}}));
    server.call(pushed, put("/api/me", Object{{"notify", silent.url()}}));

    // Declared after `server` and `pushed`, which its threads use by reference. A future of
    // `std::async` waits for its thread when destroyed, so the threads end before those two are
    // gone.
    std::vector<std::future<void>> waiting;
    for (size_t i = 0; i < more_than_workers; ++i) {
        server.call(mailed, post("/api/me/test"));
        // A push is answered only when its service has replied or was given up on, so each needs a
        // thread here. The mail requests return at once and can be sent in turn.
        waiting.push_back(std::async(std::launch::async, [&] { server.send(pushed, post("/api/me/test")); }));
    }
    mail.next();
    // From here on all 70 pushes hang together, and at least one mail has reached the mail server.
    EXPECT_EQ(silent.wait_for_requests(more_than_workers).size(), more_than_workers);

    EXPECT_EQ(test_notification(server, healthy.url()).status, 200);
    // The 200 could also have come late, after a stuck mail had given up its place. That would
    // have left a line in the log.
    EXPECT_THAT(server.log(), testing::Not(HasSubstr(mail_failed))) << "it had to wait for a mail to time out";

    // Stopped with the pushes still hanging: the server must drop them and end in good order,
    // which also frees the threads in `waiting`.
    EXPECT_EQ(server.stop(SIGTERM), 0);
    EXPECT_THAT(server.log(), testing::Not(HasSubstr("couldn't finish all work")));
}

}  // namespace
}  // namespace quenro
