#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/descriptor.h"
#include "net/headers.h"

namespace quenro {

// The first line and the header fields of an HTTP/1.1 message.
struct MessageHead {
    std::string first_line;
    Headers headers;
};

// A blocking TCP connection on loopback. No read or write waits longer than 30 seconds, so a broken test fails
// rather than hangs.
class TestSocket {
public:
    explicit TestSocket(Descriptor connected);
    // When nobody listens there, every read and write fails. `from` is the last part of the address it comes from,
    // 127.0.0.`from`.
    static TestSocket connect(uint16_t port, uint8_t from = 1);

    bool write(std::string_view bytes);

    // Each gives nothing when the connection ends first.
    std::optional<std::string> read(size_t count);
    std::optional<std::string> read_line();  // Without its CR LF.
    std::optional<MessageHead> read_head();
    std::optional<std::string> read_body(const Headers& headers);  // As long as `content-length` says.

    // Discards what arrives until the peer closes. False when time ran out instead.
    bool wait_until_closed();

    // Ends the connection, and with it a read on another thread.
    void shut_down();

private:
    enum class Arrival { Bytes, Closed, TimedOut };
    Arrival receive();

    Descriptor socket_;
    std::string unread_;
};

// A listening socket on a free port of 127.0.0.1.
class TestListener {
public:
    TestListener();

    uint16_t port() const { return port_; }
    // Waits for a client. Gives no descriptor once `shut_down` was called.
    Descriptor accept();
    void shut_down();

private:
    Descriptor socket_;
    uint16_t port_ = 0;
};

}  // namespace quenro
