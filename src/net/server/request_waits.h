#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <unordered_map>

#include <boost/intrusive/list.hpp>

#include "base/clock.h"

namespace quenro {

class Connection;
struct AddressShare;

// What a connection that waits for a whole request is doing, the one less worth keeping than the other: waiting for a
// head or receiving one, which an honest client sends at once; or receiving a body at its pace.
enum class WaitKind { Head, Body };

// A connection's place among those of its thread that wait for a request.
struct RequestWait : boost::intrusive::list_base_hook<> {
    std::weak_ptr<Connection> connection;
    const AddressShare* client = nullptr;              // Nothing for a peer that speaks for many.
    boost::intrusive::list_member_hook<> client_hook;  // Among the waits of the same client.
    Instant since;
    WaitKind kind = WaitKind::Head;
    bool given_up = false;
};

// The connections of one event thread that wait for a request, by kind and then longest waiting first, of all and of
// each client. The thread adds and removes its own; the listener, on another thread, takes one of them when there is
// no room for a new client.
class RequestWaits {
public:
    // Which wait would be given up first.
    struct First {
        WaitKind kind;
        Instant since;
        // A head that has only just begun to be waited for, which is given up only once it has lasted a moment.
        bool is_fresh = false;
        const AddressShare* client = nullptr;  // Whose wait it is; not compared.
        // What that client held then, as `AddressShare::held` weighs it; a peer that speaks for many counts as holding
        // one connection. Not compared.
        size_t held = 0;

        auto operator<=>(const First& other) const {
            return std::tie(kind, since, is_fresh) <=> std::tie(other.kind, other.since, other.is_fresh);
        }
        bool operator==(const First& other) const { return (*this <=> other) == 0; }
    };

    RequestWaits() = default;
    RequestWaits(const RequestWaits&) = delete;
    RequestWaits& operator=(const RequestWaits&) = delete;
    ~RequestWaits();

    // The wait of this kind begins now. It must not be under way already.
    void enter(RequestWait& wait, WaitKind kind);
    // Also for a wait that was taken, or never entered. Call it before the wait is destroyed.
    void leave(RequestWait& wait);

    // Nothing when no wait is under way.
    std::optional<First> first();
    // Removes the first wait and marks it given up, which it stays until it is left or entered again. Nothing when no
    // connection waits.
    std::weak_ptr<Connection> take_first();
    // The same among the waits of one client.
    std::weak_ptr<Connection> take_first_of(const AddressShare& client);
    // The same among the client's waits for a body, which hold its disk and memory.
    std::weak_ptr<Connection> take_first_body_of(const AddressShare& client);
    // The same among the waits for a body of all clients.
    std::weak_ptr<Connection> take_first_body();
    std::optional<First> first_of(const AddressShare& client);
    // The first of the client's waits for a body, whatever its waits for a head.
    std::optional<First> first_body_of(const AddressShare& client);
    // The same of all clients.
    std::optional<First> first_body();
    bool was_given_up(const RequestWait& wait);

private:
    using ClientWaits = boost::intrusive::list<
        RequestWait,
        boost::intrusive::member_hook<RequestWait, boost::intrusive::list_member_hook<>, &RequestWait::client_hook>>;

    void remove(RequestWait& wait);
    std::weak_ptr<Connection> give_up(RequestWait& wait);

    std::mutex mutex_;
    std::array<boost::intrusive::list<RequestWait>, 2> waiting_;  // By kind.
    std::unordered_map<const AddressShare*, std::array<ClientWaits, 2>> by_client_;
};

}  // namespace quenro
