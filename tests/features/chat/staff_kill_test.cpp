// Adding and removing a member of a site's chat staff, killed at each step that makes it durable: after the restart
// the member is there, able to sign in, or gone with the sessions that they had.

#include "chat_site.h"
#include "support/kill_at_each_call.h"

namespace quenro {
namespace {

struct WithKillSwitch {
    KillSwitch kill;
};

class KilledStaff : public WithKillSwitch, public ChatSite {
protected:
    KilledStaff() : ChatSite({.environment = kill.environment()}) {}

    std::optional<int64_t> ben() const {
        for (const auto& member : server.call(anna, get("/api/projects/cafe/chat"))["staff"].items()) {
            if (member["name"] == "Ben") return member["id"].i64_or();
        }
        return std::nullopt;
    }
    TestResponse remove_ben() const {
        return server.send(anna, del(fmt::format("/api/projects/cafe/staff/{}", *ben())));
    }
};

TEST_F(KilledStaff, AMemberIsAddedWholeOrNotAndRemovedWholeOrNot) {
    const auto added = kill_at_each_call(server, kill,
                                         {.prepare =
                                              [&] {
                                                  if (ben()) EXPECT_EQ(remove_ben().status, 200);
                                              },
                                          .ask =
                                              [&] {
                                                  const json::Object member{{"name", "Ben"}, {"password", "secret"}};
                                                  return server.send(anna, post("/api/projects/cafe/staff", member));
                                              },
                                          .check =
                                              [&] {
                                                  if (!ben()) return;
                                                  const auto joined =
                                                      server.send(join_request(as_staff("Ben", "secret")));
                                                  EXPECT_EQ(joined.status, 200) << joined.body;
                                              }});
    EXPECT_GT(added, 0);

    Chatter session;
    const auto removed =
        kill_at_each_call(server, kill,
                          {.prepare =
                               [&] {
                                   if (!ben()) add_staff("Ben", "secret");
                                   session = join(as_staff("Ben", "secret"));
                               },
                           .ask = [&] { return remove_ben(); },
                           .check =
                               [&] {
                                   const bool there = ben().has_value();
                                   SCOPED_TRACE(there ? "there" : "removed");
                                   EXPECT_EQ(server.send(session.get("people")).status, there ? 200 : 401);
                               }});
    EXPECT_GT(removed, 0);
}

}  // namespace
}  // namespace quenro
