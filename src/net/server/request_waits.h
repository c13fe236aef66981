#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include <boost/intrusive/list.hpp>

#include "base/clock.h"

namespace quenro {

class Connection;

// A connection's place among those of its thread that wait for a whole request: a new one, one that is idle between
// requests, or one whose request is still arriving, head or body.
struct RequestWait : boost::intrusive::list_base_hook<> {
    std::weak_ptr<Connection> connection;
    Instant since;
    bool given_up = false;
};

// The connections of one event thread that wait for a request, longest waiting first. The thread adds and removes
// its own; the listener, on another thread, takes the longest waiting of them when there is no room for a new client.
class RequestWaits {
public:
    RequestWaits() = default;
    RequestWaits(const RequestWaits&) = delete;
    RequestWaits& operator=(const RequestWaits&) = delete;
    ~RequestWaits();

    // The wait begins now. It must not be under way already.
    void enter(RequestWait& wait);
    // Also for a wait that was taken, or never entered. Call it before the wait is destroyed.
    void leave(RequestWait& wait);

    // When the longest wait began; nothing when none is under way.
    std::optional<Instant> oldest();
    // Removes the longest wait and marks it given up, which it stays until it is left or entered again. Nothing when
    // no connection waits.
    std::weak_ptr<Connection> take_oldest();
    bool was_given_up(const RequestWait& wait);

private:
    std::mutex mutex_;
    boost::intrusive::list<RequestWait> waiting_;
};

}  // namespace quenro
