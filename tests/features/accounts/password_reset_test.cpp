/*
 * Follows a password reset from asking for a link to using it. `forgot` has a link mailed,
 * `reset_link` has the admin make one, and `reset` trades the token of either for a new password
 * and a new session. Tokens are taken from the mail or the admin's answer, since what the `resets`
 * table holds doesn't work as one. The tests also pin down which address a link may lead to, how
 * long it lasts, that it works once, and what is left when a step fails.
 */
#include <future>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "features/accounts/account_requests.h"
#include "support/test_mail_server.h"

namespace quenro {
namespace {

using json::Object;
using testing::HasSubstr;

// Expected alike for a link that ran out, one ended by another reset and a token that was never
// given out, so the answer doesn't tell which it was.
const std::string old_link = "That link is old or was used already: ask for a new one.";

// The page sends its own address as `base`. The host goes into `x-forwarded-host` too, so the two
// agree whichever host a test picks.
TestRequest forgot(std::string_view who, const std::string& host = "localhost:8080", std::string_view page = "/app") {
    const auto base = fmt::format("http://{}{}", host, page);
    return with_header(post("/api/forgot", Object{{"who", who}, {"base", base}}), "x-forwarded-host", host);
}

TestRequest reset(std::string_view token, std::string_view password = new_password) {
    return post("/api/reset", Object{{"token", token}, {"password", password}});
}

TestRequest reset_link(int64_t id) {
    return post(fmt::format("/api/users/{}/reset-link", id));
}

std::string admin_made_token(TestServer& server, const Account& account) {
    return token_after("?reset=", server.call(server.admin(), reset_link(account.id))["link"].string_or());
}

TEST(PasswordReset, AMailedLinkSetsThePasswordAndEndsAllElse) {
    TestMailServer mail(MailTls::Implicit);
    auto environment = mail.environment();
    environment["QUENRO_PUBLIC_URL"] = "https://sites.example//";
    TestServer server({.environment = environment});
    const auto thief = account_with_email(server, "anna", "Anna@Example.com");
    const std::string link = "\nhttps://sites.example/?reset=";

    // Found by email in spite of the spaces and capitals; the second request finds the same
    // account by name. The mail goes to the stored address with only its domain in lower case.
    server.call(forgot(" ANNA@EXAMPLE.COM "));
    const auto first = mail.next();
    EXPECT_EQ(first.to, "Anna@example.com");
    EXPECT_EQ(first.from_name, "Quenro Mail");
    EXPECT_EQ(first.subject, "Quenro: set a new password");
    server.call(forgot("ANNA"));
    const auto token = token_after(link, mail.next().body);
    const auto stored = query_text(*server.core_db(), "SELECT token FROM resets").value();

    // Neither refusal may use up the link, as the same token has to work right after.
    server.expect({
        {.name = "short password", .request = reset(token, "1234567"), .status = 400, .error = too_short},
        {.name = "from a backup", .request = reset(stored), .status = 400, .error = old_link},
    });
    const auto answer = server.send(reset(token));
    EXPECT_EQ(json_of(answer), (Object{{"ok", true}, {"user", "anna"}}));
    // Only the session that came with the reset is left. The one from before it has ended, and so
    // has the first mail's link, though nobody had used it.
    server.expect({
        {.name = "signed in", .as = browser_of(answer), .request = get("/api/me")},
        {.name = "other sessions", .as = thief, .request = get("/api/me"), .status = 401},
        {.name = "other links", .request = reset(token_after(link, first.body)), .status = 400, .error = old_link},
        {.name = "password", .request = login("anna", new_password)},
    });
}

TEST(PasswordReset, ForgotAnswersStrangersAlikeFiveTimesAnHour) {
    const TestMailServer mail;
    TestServer server({.environment = mail.environment()});
    server.account("anna");

    // This anna has no email, so no mail goes out, yet all five get the same answer. Each counts
    // towards the client's limit, whether or not there is such an account.
    for (const auto* who : {"anna", "nobody", "", "%", "admin"})
        EXPECT_EQ(server.call(forgot(who)), (Object{{"ok", true}}));
    EXPECT_FALSE(mail.has_unread());
    server.expect({
        {.name = "sixth",
         .request = forgot("anna"),
         .status = 429,
         .error = "Too many tries from here; try again later."},
        {.name = "another client", .request = from_client("203.0.113.9", forgot("anna"))},
    });
}

TEST(PasswordReset, WithoutAPublicAddressLinksLeadOnlyToThisMachine) {
    TestMailServer mail;
    TestServer server({.environment = mail.environment()});
    account_with_email(server, "anna", "anna@example.com");

    for (const std::string host : {"evil.example", "localhost.evil.example", "localhost:80@evil.example",
                                   "evil.example\\@localhost", "127.0.0.1.evil.example"}) {
        // Each host is its own client here. Sent from one client, these five would use up the
        // hour's tries and leave none for the two requests below.
        server.call(from_client(host, forgot("anna", host)));
        ASSERT_FALSE(mail.has_unread()) << host;
    }
    EXPECT_THAT(server.log(), HasSubstr("QUENRO_PUBLIC_URL is needed"));

    server.call(forgot("anna", "[::1]:80"));
    EXPECT_THAT(mail.next().body, HasSubstr("\nhttp://[::1]:80/app?reset="));
    // The line break must arrive as `%0A`. Left as it is, it would put the second address on a
    // line of its own in the mail, where it could be taken for the link.
    server.call(forgot("anna", "localhost", "/\nhttp://evil.example/"));
    EXPECT_THAT(mail.next().body, HasSubstr("\nhttp://localhost/%0Ahttp://evil.example/?reset="));
}

TEST(PasswordReset, ForgotReportsWhatFailed) {
    const TestMailServer mail;
    TestServer server({.environment = mail.environment()});
    account_with_email(server, "anna", "refused@example.com");
    account_with_email(server, "bob", "bob@example.com");

    server.expect(
        {{.name = "refused", .request = forgot("anna"), .status = 502, .contains = "The mail couldn't be sent"}});
    // The reason goes to the log, with the 550 by which the mail server refused the recipient; the
    // one who asked learns only that the mail couldn't be sent.
    EXPECT_THAT(server.log(), testing::ContainsRegex("Quenro: mail to anna: .*550"));

    // A link that wasn't stored could never work, so no mail may go out with one.
    break_writes(*server.core_db(), "INSERT", "resets");
    server.expect({{.name = "not stored", .request = forgot("bob"), .status = 500, .error = not_saved}});
    EXPECT_FALSE(mail.has_unread());
}

TEST(PasswordReset, TheAdminMakesALinkWhereThereIsNoMail) {
    TestServer server;
    const auto anna = server.account("anna");
    auto from_a_page = with_header(reset_link(anna.id), "x-forwarded-host", "office.example");
    // The link keeps the page's path and drops its fragment: `/app#users` becomes `/app?reset=`.
    from_a_page.body = R"({"base": "https://office.example/app#users"})";

    server.expect({
        {.name = "no mail", .request = forgot("anna"), .status = 503, .contains = "ask the admin"},
        {.name = "not an admin", .as = anna, .request = reset_link(anna.id), .status = 403},
        {.name = "unknown",
         .as = server.admin(),
         .request = reset_link(99),
         .status = 404,
         .error = "No such account."},
        {.name = "on the admin's page",
         .as = server.admin(),
         .request = from_a_page,
         .has = Object{{"hours", 1}},
         .contains = R"("https://office.example/app?reset=)"},
    });

    const auto token = admin_made_token(server, anna);
    // A link lasts an hour, 3600 seconds. Moving its end back by 3601 makes it a second too old
    // without any waiting.
    must(server.core_db()->execute("UPDATE resets SET expires = expires - 3601"));
    server.expect({{.name = "an hour later", .request = reset(token), .status = 400, .error = old_link}});
}

TEST(PasswordReset, ALinkIsUsedWhollyAndOnce) {
    TestServer server;
    const auto anna = server.account("anna");
    const auto token = admin_made_token(server, anna);

    // The new session is the last thing that a reset writes. When that fails, all before it must
    // be undone: anna's old session still works, and the race below needs the link to be unused.
    break_writes(*server.core_db(), "INSERT", "sessions");
    server.expect({
        {.name = "last write fails", .request = reset(token), .status = 500, .error = not_saved},
        {.name = "nothing changed", .as = anna, .request = get("/api/me")},
    });
    // The name under which `break_writes` made its trigger. The resets below would fail while it
    // is there.
    must(server.core_db()->execute("DROP TRIGGER break_INSERT_sessions"));

    std::vector<std::future<int>> racers(8);
    // Eight resets at once with one token: checking the link and using it up must be one step, or
    // two of them could get 200.
    for (auto& racer : racers) racer = std::async(std::launch::async, [&] { return server.send(reset(token)).status; });
    EXPECT_EQ(std::ranges::count_if(racers, [](auto& racer) { return racer.get() == 200; }), 1);
}

}  // namespace
}  // namespace quenro
