/*
 * Makes accounts through the sign-up requests in both ways: at once with a password, or through a
 * mailed link that activate() uses up. Server modes come from the environment or from settings
 * written to the database, and failures from triggers set by break_writes(). sign_up() gives each
 * name its own client, and tests that count tries wrap its request in from_client() again to
 * choose the client themselves.
 */
#include <gmock/gmock.h>

#include "db/settings.h"
#include "features/accounts/account_requests.h"
#include "support/test_mail_server.h"

namespace quenro {
namespace {

using json::Object;
using testing::StartsWith;

const std::string expired = "That link has expired or was used already: sign up again.";

// Each name comes from a client of its own, so that the limit on sign-ups stays out of the way.
TestRequest sign_up(const std::string& name, const Object& more = {{"password", new_password}}) {
    // What the caller passes is set over these defaults, so a test can replace the email. It also
    // takes the place of the default password: a call with only an email or with {} sends none and
    // asks for a mailed link.
    Object body{{"name", name}, {"email", name + "@example.com"}};
    for (const auto& [key, value] : more) body.set(key, value);
    return from_client(name, post("/api/signup", body));
}

TestRequest activate(std::string_view token, std::string_view password = new_password) {
    return post("/api/activate", Object{{"token", token}, {"password", password}});
}

TEST(SignUp, WithAPasswordMakesTheAccountAtOnce) {
    TestServer server;
    const auto browser = browser_of(server.send(sign_up("Anna")));
    const std::string bad_email = "Your email, please (to reach you about your sites).";

    // The name is stored in lower case while the email keeps its capital. "../bo" is long enough,
    // so its characters are what is refused. The long email has 117 + 4 = 121 bytes. The seven
    // Chinese characters take 21 bytes in UTF-8, so the password's length is counted in
    // characters. The four tries as bob share one client and stay below the limit on sign-ups.
    server.expect({
        {.name = "signed in",
         .as = browser,
         .request = get("/api/me"),
         .has = Object{{"name", "anna"}, {"admin", false}}},
        {.name = "password", .request = login("anna", new_password)},
        {.name = "address", .as = server.admin(), .request = get("/api/users"), .contains = "Anna@example.com"},
        {.name = "taken", .request = sign_up("anna"), .status = 409, .error = "That name is taken; choose another."},
        {.name = "a path as name", .request = sign_up("../bo"), .status = 400, .contains = "A name of 3 to 30"},
        {.name = "no full stop", .request = sign_up("bob", {{"email", "bob@x"}}), .status = 400, .error = bad_email},
        {.name = "121 bytes",
         .request = sign_up("bob", {{"email", std::string(117, 'b') + "@x.y"}}),
         .status = 400,
         .error = bad_email},
        {.name = "7 chars",
         .request = sign_up("bob", {{"password", "七个字的密码啊"}}),
         .status = 400,
         .error = too_short},
        {.name = "no mail to fall back on", .request = sign_up("bob", {}), .status = 400, .error = too_short},
    });
}

TEST(SignUp, FollowsTheServersMode) {
    // The typed code is trimmed, and so is the setting, whatever spaces were put after it.
    const TestServer server({.environment = {{"QUENRO_SIGNUP", "code"}, {"QUENRO_SIGNUP_CODE", "sesame "}}});
    const auto with_code = [](const std::string& name, std::string_view code) {
        return sign_up(name, {{"password", new_password}, {"code", code}});
    };
    // Capitals matter in the code, unlike in names; only the spaces around it are ignored.
    server.expect({
        {.name = "wrong",
         .request = with_code("anna", "SESAME"),
         .status = 403,
         .error = "That invitation code isn't right."},
        {.name = "right", .request = with_code("anna", " sesame ")},
    });

    must(set_setting(*server.core_db(), "signup_code", ""));
    server.expect({{.name = "no code to ask for", .request = with_code("bob", "any")}});

    // The stored setting wins over the environment, which still says "code", and applies without a
    // restart.
    must(set_setting(*server.core_db(), "signup", "off"));
    server.expect(
        {{.name = "off", .request = sign_up("cleo"), .status = 403, .error = "Accounts are made by an admin here."}});
}

// Wrong codes count as wrong passwords do, and the right code from elsewhere still works.
TEST(SignUp, WrongInvitationCodesAreCounted) {
    const TestServer server({.environment = {{"QUENRO_SIGNUP", "code"}, {"QUENRO_SIGNUP_CODE", "sesame"}}});
    const auto with_code = [](const std::string& client, std::string_view code) {
        auto request = sign_up("anna", {{"password", new_password}, {"code", code}});
        // Replaces the client that sign_up() took from the name, so guesses for one name can come
        // from different places.
        return from_client(client, std::move(request));
    };
    // Twenty wrong codes from one client are checked, so they aren't held to the smaller limit on
    // sign-ups. None of them makes an account, which leaves the name free for the last request
    // below.
    EXPECT_THAT(statuses_at_once(server, std::vector(40, with_code("203.0.113.7", "guess"))),
                testing::ElementsAre(testing::Pair(403, 20), testing::Pair(429, 20)));
    server.expect({
        {.name = "the guesser, right at last",
         .request = with_code("203.0.113.7", "sesame"),
         .status = 429,
         .error = "Too many tries from here; try again later."},
        {.name = "the right code from elsewhere", .request = with_code("198.51.100.2", "sesame")},
    });
}

// A hosting customer may hold a whole /48 or /24, whose clients together check as many codes as three would.
TEST(SignUp, WrongInvitationCodesAreCountedForTheWiderNetwork) {
    const TestServer server({.environment = {{"QUENRO_SIGNUP", "code"}, {"QUENRO_SIGNUP_CODE", "sesame"}}});
    const auto with_code = [](const std::string& client, std::string_view code) {
        // The name is derived from the client, so that different clients don't ask for the same
        // one. The remainder has at most eight digits, which keeps the name short enough to be
        // accepted.
        auto request = sign_up(fmt::format("n{}", std::hash<std::string>{}(client) % 100'000'000),
                               {{"password", new_password}, {"code", code}});
        return from_client(client, std::move(request));
    };
    // The first pattern varies the /64 within one /48, the second the address within one /24. Each
    // client guesses once, far below its own twenty, so the refusals after 60, three times 20, can
    // only come from the count for the wider network.
    for (const auto* const network : {"2001:db8:5:{:x}::1", "192.0.2.{}"}) {
        std::vector<TestRequest> guesses;
        for (int client = 0; client < 80; ++client) {
            // The pattern is known only at run time, which fmt accepts only when wrapped in
            // runtime().
            guesses.push_back(with_code(fmt::format(fmt::runtime(network), client), "guess"));
        }
        EXPECT_THAT(statuses_at_once(server, guesses),
                    testing::ElementsAre(testing::Pair(403, 60), testing::Pair(429, 20)))
            << network;
    }
    // The guesses used 0 to 4f in the fourth group, so ff is a client that never tried, and it is
    // refused for its network alone, even with the right code. The neighbouring networks have
    // counts of their own.
    server.expect({
        {.name = "a new client of that /48",
         .request = with_code("2001:db8:5:ff::1", "sesame"),
         .status = 429,
         .error = "Too many tries from here; try again later."},
        {.name = "the next /48", .request = with_code("2001:db8:6::1", "sesame")},
        {.name = "the next /24", .request = with_code("192.0.3.1", "sesame")},
    });
}

TEST(SignUp, IsLimitedToFiveTriesAClient) {
    const TestServer server;
    const auto status_of = [&](const std::string& name) {
        return server.send(from_client("one", sign_up(name))).status;
    };

    // Six requests get an answer of their own: a name that is too short, a success and four for a
    // taken name. The seventh is refused before it can succeed, and the last line shows that
    // nothing but the client was wrong with it.
    EXPECT_EQ(status_of("a1"), 400);
    EXPECT_EQ(status_of("anna"), 200);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(status_of("anna"), 409);
    EXPECT_EQ(status_of("bob"), 429);
    EXPECT_EQ(server.send(sign_up("bob")).status, 200);
}

TEST(SignUp, WithoutAPasswordWaitsForTheMailedLink) {
    TestMailServer mail(MailTls::StartTls);
    auto environment = mail.environment();
    environment["QUENRO_PUBLIC_URL"] = "https://sites.example/";
    TestServer server({.environment = environment});
    // Begins with a line break, so the link must stand at the start of a line. The public URL ends
    // in a slash, and the link must not double it.
    const std::string link = "\nhttps://sites.example/app?activate=";

    // No account is made yet; the answer only says where the mail went.
    EXPECT_EQ(server.call(sign_up("anna", {})), (Object{{"sent", true}, {"email", "anna@example.com"}}));
    // Read before the second sign-up, so that it is clear which mail belongs to which.
    const auto english = mail.next();
    EXPECT_EQ(english.to, "anna@example.com");
    EXPECT_EQ(english.from_name, "Quenro Designer");
    EXPECT_EQ(english.subject, "Activate your Quenro Designer account");
    EXPECT_THAT(english.body, StartsWith("Hello anna,\n\n"));

    // Asks again for the same name while the first link is still open. This replaces the first
    // link, and the language applies to this mail only.
    server.call(sign_up("anna", {{"lang", "zh-TW"}}));
    const auto chinese = mail.next();
    EXPECT_THAT(chinese.body, StartsWith("anna，你好：\n\n"));
    const auto token = token_after(link, chinese.body);
    // Read while the sign-up is still waiting, because value() needs a row to be there. The stored
    // token must not work as a link, so it has to differ from the mailed one.
    const auto stored = query_text(*server.core_db(), "SELECT token FROM pending").value();

    // The order matters: the short password is refused without using up the link, which the next
    // request needs, and after that success the same link is refused. The last case shows that
    // emails are compared without regard to case.
    server.expect({
        {.name = "no account yet", .request = login("anna", ""), .status = 401},
        {.name = "replaced", .request = activate(token_after(link, english.body)), .status = 400, .error = expired},
        {.name = "from a backup", .request = activate(stored), .status = 400, .error = expired},
        {.name = "short password", .request = activate(token, "short"), .status = 400, .error = too_short},
        {.name = "activated", .request = activate(token), .has = Object{{"user", "anna"}}},
        {.name = "used", .request = activate(token), .status = 400, .error = expired},
        {.name = "password", .request = login("anna", new_password)},
        {.name = "name in use", .request = sign_up("anna", {}), .status = 409, .contains = "That name is taken"},
        {.name = "address in use",
         .request = sign_up("bob", {{"email", "ANNA@example.com"}}),
         .status = 409,
         .contains = "There is already an account with that email"},
    });
}

TEST(SignUp, AnActivationCanFailOrComeTooLate) {
    TestMailServer mail;
    TestServer server({.environment = mail.environment()});
    // The link goes back to the page given as base, but without its query: "?x=1" is gone from the
    // expected address.
    server.call(sign_up("anna", {{"base", server.url() + "/app?x=1"}}));
    const auto token = token_after(server.url() + "/app?activate=", mail.next().body);
    break_writes(*server.core_db(), "INSERT", "users");
    server.expect({{.name = "not stored", .request = activate(token), .status = 500, .error = not_saved}});
    // The trigger would also stop the account made next. The link has to outlive the failed
    // activation, or the next answer would be that it has expired.
    must(server.core_db()->execute("DROP TRIGGER break_INSERT_users"));

    server.account("anna");
    server.expect({{.name = "name gone", .request = activate(token), .status = 409, .contains = "taken meanwhile"}});

    // Moves the end back by a day and one second. The name is still taken, yet the answer changes
    // from 409 to 400, so a link's expiry is looked at before its name.
    must(server.core_db()->execute("UPDATE pending SET expires = expires - 86401"));
    server.expect({{.name = "a day later", .request = activate(token), .status = 400, .error = expired}});
}

TEST(SignUp, MailsNoLinkThatIsUnsafeOrWasNotStored) {
    TestMailServer mail;
    TestServer server({.environment = mail.environment()});
    break_writes(*server.core_db(), "INSERT", "pending");
    break_writes(*server.core_db(), "INSERT", "users");

    // The base and the forwarded host agree with each other, and still no link to that host may be
    // mailed. The other two fail at different tables: without a password the sign-up is stored in
    // pending, with one the account goes straight into users.
    server.expect({
        {.name = "a stranger's host",
         .request =
             with_header(sign_up("anna", {{"base", "https://evil.example/"}}), "x-forwarded-host", "evil.example"),
         .status = 400,
         .error = "no page to come back to"},
        {.name = "pending", .request = sign_up("anna", {{"base", server.url()}}), .status = 500, .error = not_saved},
        {.name = "account", .request = sign_up("anna"), .status = 500, .error = not_saved},
    });
    server.restart();  // A stopping server lets its mails go out first.
    EXPECT_FALSE(mail.has_unread());
}

}  // namespace
}  // namespace quenro
