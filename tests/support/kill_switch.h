#pragma once

// Kills the server under test at a chosen call of those that make its work durable: a sync, or a rename, link or
// removal that changes a folder, counted over all its threads.
//
//     KillSwitch kill;
//     TestServer server({.environment = kill.environment()});
//     kill.arm(3);  // the third such call from now never happens
//     server.send(anna, del("/api/projects/p"));
//     if (kill.disarm()) { server.stop(SIGKILL); server.start(); }

#include <map>
#include <string>

#include "base/files.h"

namespace quenro {

class KillSwitch {
public:
    KillSwitch();

    // What a server needs in its environment to load the switch.
    std::map<std::string, std::string> environment() const;

    // The `call`th call from now kills the server, 1 being the next.
    void arm(int call) const;
    // Tells whether the switch has killed the server since it was armed, and takes it away.
    bool disarm() const;

    // Returns once the server has made no such call for a while, as when the work that it starts in the background
    // after each start (a backup, the search index) is done; it must not be armed.
    void wait_for_quiet() const;

private:
    std::string take_count() const;

    TemporaryFolder folder_;
};

}  // namespace quenro
