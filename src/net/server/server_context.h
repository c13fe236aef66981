#pragma once

#include <functional>
#include <memory>

#include "net/dispatch.h"
#include "net/server/body_spool.h"
#include "net/server/memory_budget.h"
#include "net/server_options.h"

namespace quenro {

// What all connections of one server share.
struct ServerContext {
    ServerOptions options;
    Dispatcher dispatcher;
    // Handlers hold leases on it, and may outlive the server.
    std::shared_ptr<MemoryBudget> budget;
    // Of the bodies that wait on disk.
    std::shared_ptr<MemoryBudget> spool =
        std::make_shared<MemoryBudget>(options.spool_limit, options.address_spool_limit);
    std::shared_ptr<AddressShares> addresses = std::make_shared<AddressShares>();
    std::shared_ptr<ClientFiles> files = std::make_shared<ClientFiles>();
    // Gives up a body of the client that holds most of the disk for bodies, if it holds more there than `newcomer`
    // (nothing for a peer that speaks for many), so that a client whose share is unused finds room. Whether one was.
    // From any event thread, while the server serves.
    std::function<bool(const AddressShare* newcomer)> make_room_on_disk = [](const AddressShare*) { return false; };
};

}  // namespace quenro
