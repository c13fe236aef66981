// Adding and removing a custom domain, killed at each step that makes it durable: after the restart the domain is
// listed and leads to its site, or is neither.

#include "app/hosts/hosted_site.h"
#include "support/kill_at_each_call.h"

namespace quenro {
namespace {

// Attaching and detaching run on one server, one after the other, and share a check that looks at
// the domain from both sides: what the owner's list says and what a visitor gets at that name.
TEST(KilledDomain, IsListedAsItIsServedWhenAddedOrRemoved) {
    KillSwitch kill;
    TestServer server({.environment = kill.environment()});
    const auto anna = server.account("anna");
    publish_site(server, anna, "menu", small_site("Menu", "Soup of the day"));

    const auto listed = [&] { return !server.call(anna, get("/api/domains"))["domains"].items().empty(); };
    // The list and the served page are compared with each other, not with a fixed outcome, since a
    // kill may fall before or after the change lasts. Listed without soup fails, and so does soup
    // without a listing.
    const auto check = [&] {
        const bool attached = listed();
        SCOPED_TRACE(attached ? "attached" : "not attached");
        EXPECT_EQ(server.send(at("menu.example")).body.contains("Soup of the day"), attached);
    };
    const auto attached =
        kill_at_each_call(server, kill,
                          {.prepare =
                               [&] {
                                   // An earlier attempt may have left the domain attached, so it
                                   // is removed first and the request under test has something to
                                   // change.
                                   if (listed()) server.call(anna, del("/api/domains/menu.example"));
                               },
                           .ask = [&] { return server.send(anna, attach("menu.example", "anna/menu")); },
                           .check = check});
    EXPECT_GT(attached, 0);

    const auto detached = kill_at_each_call(server, kill,
                                            {.prepare =
                                                 [&] {
                                                     // The reverse of the first pass: the domain must be
                                                     // attached before its removal can be cut short.
                                                     if (!listed())
                                                         server.call(anna, attach("menu.example", "anna/menu"));
                                                 },
                                             .ask = [&] { return server.send(anna, del("/api/domains/menu.example")); },
                                             .check = check});
    EXPECT_GT(detached, 0);
}

}  // namespace
}  // namespace quenro
