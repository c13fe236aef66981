// A picture sent in the chat, with the server killed at each step: after the restart it is there with its message, or
// gone with it.

#include "base/base64.h"
#include "chat_site.h"
#include "support/kill_at_each_call.h"

namespace quenro {
namespace {

struct WithKillSwitch {
    KillSwitch kill;
};

class PictureKill : protected WithKillSwitch, public ChatSite {
protected:
    PictureKill() : ChatSite({.environment = kill.environment()}) {}

    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& path : list_folder(server.data_dir() / "designers/anna/chat/cafe"))
            names.push_back(path.filename());
        return names;
    }
};

TEST_F(PictureKill, APictureIsKeptWithItsMessageOrNotAtAll) {
    const auto boss = owner();
    const auto picture = "data:image/png;base64," + base64_encode("a picture");
    Chatter zoe;
    const auto calls =
        kill_at_each_call(server, kill,
                          {.prepare = [&] { zoe = visitor("Zoe"); },
                           .act = [&] { (void)server.send(zoe.post("send", {{"to", boss.id}, {"pic", picture}})); },
                           .check =
                               [&] {
                                   std::vector<std::string> shown;
                                   for (const auto& row : query_rows(*db, "SELECT pic FROM chat_msgs ORDER BY pic"))
                                       shown.push_back(row["pic"].string_or());
                                   EXPECT_EQ(files(), shown);
                                   for (const auto& name : shown)
                                       EXPECT_EQ(server.send(get("/api/chat/cafe/pic/" + name)).body, "a picture");
                               }});
    EXPECT_GT(calls, 2);
}

}  // namespace
}  // namespace quenro
