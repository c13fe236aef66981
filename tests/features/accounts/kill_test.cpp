// Changes to an account, killed at each step that makes them durable: after the restart each holds all that it made or
// none of it, and none answered before its last step.

#include <gmock/gmock.h>

#include "features/accounts/account_requests.h"
#include "support/kill_at_each_call.h"

namespace quenro {
namespace {

using json::Object;

// Keeps one server through all the rounds of a test. A round notes the state before a change, the
// server is killed during it, and the check then finds out from the database which way the change
// went and holds the API to that.
class KilledAccountChange : public testing::Test {
protected:
    // Read from the database and not through the API, so that looking changes nothing. Empty where
    // no account has the name, which the sign-up test takes as "not made".
    std::string hash_of(std::string_view name) const {
        return query_text(*server.core_db(), "SELECT hash FROM users WHERE name = ?1", {name}).value_or("");
    }

    // A new session of anna's, and the hash that her password has then.
    void begin_round() {
        // The round before may have ended anna's session. With a dead one the check would see 401
        // even where the password wasn't replaced.
        anna = server.account("anna");
        hash_before = hash_of("anna");
    }

    // Whether a new password took the place of `hash_before`, after checking that it came with all it brings: no
    // session from before it, such as anna's, is left.
    bool expect_replaced_whole() const {
        // The reset test sets the same password in each round, so this relies on a password's hash
        // coming out different each time it is set. Were it the same, a replaced password would
        // count as old here.
        const bool replaced = hash_of("anna") != hash_before;
        SCOPED_TRACE(replaced ? "new" : "old");
        EXPECT_EQ(server.send(anna, get("/api/me")).status, replaced ? 401 : 200);
        return replaced;
    }

    // Members are built in the order of their declaration: `server` takes its environment from
    // `kill`, and `admin` and `anna` are made on `server`.
    KillSwitch kill;
    TestServer server{{.environment = [&] {
        auto environment = kill.environment();
        // With this code the last test can sign up accounts without the admin.
        environment.merge(
            std::map<std::string, std::string>{{"QUENRO_SIGNUP", "code"}, {"QUENRO_SIGNUP_CODE", "sesame"}});
        return environment;
    }()}};
    const Account admin = server.admin();
    Account anna = server.account("anna");
    std::string hash_before;
    // Numbers the passwords or names that a test sends, so that no round repeats one.
    int round = 0;
};

// The same link is sent again after each kill. If the password was replaced, the link must be
// spent with it and gets 400; if not, it must still work and gets 200. Either way anna has the new
// password when the round ends.
TEST_F(KilledAccountChange, APasswordResetSetsThePasswordAndEndsTheSessionsOrNeither) {
    std::string token;
    // Builds the request anew at each call from the round's `token`, so `ask` and `check` send the
    // same link.
    const auto reset = [&] { return post("/api/reset", Object{{"token", token}, {"password", new_password}}); };
    const auto calls = kill_at_each_call(server, kill,
                                         {.prepare =
                                              [&] {
                                                  begin_round();
                                                  const auto link = server.call(
                                                      admin, post(fmt::format("/api/users/{}/reset-link", anna.id)));
                                                  token = token_after("?reset=", link["link"].string_or());
                                              },
                                          .ask = [&] { return server.send(reset()); },
                                          .check =
                                              [&] {
                                                  const bool replaced = expect_replaced_whole();
                                                  EXPECT_EQ(server.send(reset()).status, replaced ? 400 : 200)
                                                      << "the link is used with the password that it set";
                                              }});
    // Without a single call to kill at, the rounds would have proved nothing.
    EXPECT_GT(calls, 0);
    server.expect({{.name = "new password", .request = login("anna", new_password)}});
}

TEST_F(KilledAccountChange, TheAdminsNewPasswordEndsTheSessionsWithTheOldOne) {
    const auto calls = kill_at_each_call(
        server, kill,
        {.prepare = [&] { begin_round(); },
         .ask =
             [&] {
                 // Counted up here, so `round` keeps the number of the last password sent: "a new
                 // password 1", then "a new password 2". The login at the end works only if that
                 // last change went through.
                 const auto password = fmt::format("{} {}", new_password, ++round);
                 return server.send(
                     admin, post(fmt::format("/api/users/{}/password", anna.id), Object{{"password", password}}));
             },
         .check = [&] { (void)expect_replaced_whole(); }});
    EXPECT_GT(calls, 0);
    server.expect({{.name = "last password", .request = login("anna", fmt::format("{} {}", new_password, round))}});
}

TEST_F(KilledAccountChange, ASignUpByInvitationMakesTheAccountOrLeavesTheNameFree) {
    std::string name;
    const auto sign_up = [&] {
        const Object body{
            {"name", name}, {"email", name + "@example.com"}, {"password", new_password}, {"code", "sesame"}};
        // The name serves as the client too, so each round's sign-up comes from another one.
        return from_client(name, post("/api/signup", body));
    };
    const auto calls = kill_at_each_call(server, kill,
                                         {.prepare = [&] { name = fmt::format("cleo{}", ++round); },
                                          .ask = [&] { return server.send(sign_up()); },
                                          .check =
                                              [&] {
                                                  const bool made = !hash_of(name).empty();
                                                  SCOPED_TRACE(made ? "made" : "not made");
                                                  // A name left free must take the same sign-up again.
                                                  // A name that was taken must belong to a finished
                                                  // account, so the login below has to work in both
                                                  // cases, even if the first sign-up was never
                                                  // answered.
                                                  if (!made) EXPECT_EQ(server.send(sign_up()).status, 200);
                                                  EXPECT_EQ(server.send(login(name, new_password)).status, 200);
                                              }});
    EXPECT_GT(calls, 0);
}

}  // namespace
}  // namespace quenro
