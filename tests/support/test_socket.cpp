/*
 * Plays both ends of a TCP connection on loopback with blocking calls. Incoming bytes go through
 * receive(), which appends them to unread_; the reading methods take from the front of that buffer
 * and call receive() only while it holds too little. What a piece brings beyond the current line
 * or head thus waits for the next call, so a message is read in order: head first, then body.
 */
#include "support/test_socket.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>
#include <utility>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace quenro {
namespace {

// Counts anew for each recv or send, so a read fed in several pieces starts the time again with
// every piece.
constexpr timeval patience{.tv_sec = 30, .tv_usec = 0};

Descriptor new_socket() {
    return Descriptor(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
}

sockaddr_in loopback(uint16_t port) {
    return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
}

}  // namespace

TestSocket::TestSocket(Descriptor connected) : socket_(std::move(connected)) {
    // Without TCP_NODELAY a small write could be held back until the peer acknowledges the one
    // before.
    const int on = 1;
    ::setsockopt(socket_.number(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ::setsockopt(socket_.number(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    ::setsockopt(socket_.number(), SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
}

TestSocket TestSocket::connect(uint16_t port, uint8_t from) {
    Descriptor socket = new_socket();
    if (from != 1) {
        // The port is chosen at connect, as for any other connection: a port bound before would stay out of every
        // other test's reach while it waits to close.
        const int on = 1;
        ::setsockopt(socket.number(), IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof on);
        sockaddr_in own = loopback(0);
        own.sin_addr.s_addr = htonl(INADDR_LOOPBACK - 1 + from);
        ::bind(socket.number(), reinterpret_cast<const sockaddr*>(&own), sizeof own);
    }
    const sockaddr_in address = loopback(port);
    const bool connected = ::connect(socket.number(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    return TestSocket(connected ? std::move(socket) : Descriptor());
}

bool TestSocket::write(std::string_view bytes) {
    while (!bytes.empty()) {
        // May take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a closed
        // connection into an error instead of a SIGPIPE that would end the process.
        const auto sent = ::send(socket_.number(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno != EINTR) return false;
        if (sent > 0) bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

TestSocket::Arrival TestSocket::receive() {
    std::array<char, 16384> piece;
    const auto count = TEMP_FAILURE_RETRY(::recv(socket_.number(), piece.data(), piece.size(), 0));
    // A recv that runs into SO_RCVTIMEO fails with EAGAIN; an orderly end (0) and other errors,
    // such as a reset, both count as Closed.
    if (count <= 0) return count < 0 && errno == EAGAIN ? Arrival::TimedOut : Arrival::Closed;

    unread_.append(piece.data(), static_cast<size_t>(count));
    return Arrival::Bytes;
}

std::optional<std::string> TestSocket::read(size_t count) {
    while (unread_.size() < count) {
        if (receive() != Arrival::Bytes) return std::nullopt;
    }
    std::string bytes = unread_.substr(0, count);
    unread_.erase(0, count);
    return bytes;
}

std::optional<std::string> TestSocket::read_line() {
    while (!unread_.contains("\r\n")) {
        if (receive() != Arrival::Bytes) return std::nullopt;
    }
    // The whole line is already buffered, so this read doesn't wait; it leaves the CR LF at the
    // front for the erase.
    auto line = read(unread_.find("\r\n"));
    unread_.erase(0, 2);
    return line;
}

std::optional<MessageHead> TestSocket::read_head() {
    auto first_line = read_line();
    if (!first_line) return std::nullopt;

    MessageHead head{.first_line = std::move(*first_line)};
    while (const auto line = read_line()) {
        if (line->empty()) return head;
        const auto colon = line->find(':');
        // For "Host: a" the colon is at 4 and the value starts at 6. For "Host:" the search gives
        // npos, which min cuts to 5, so substr yields an empty value instead of throwing.
        const auto value = std::min(line->find_first_not_of(' ', colon + 1), line->size());
        head.headers.add(line->substr(0, colon), line->substr(value));
    }
    return std::nullopt;
}

std::optional<std::string> TestSocket::read_body(const Headers& headers) {
    // Without the header the length is 0, which gives an empty body without waiting.
    return read(std::stoull(std::string(headers.get("content-length").value_or("0"))));
}

bool TestSocket::wait_until_closed() {
    Arrival arrival = Arrival::Bytes;
    while (arrival == Arrival::Bytes) {
        arrival = receive();
        unread_.clear();
    }
    return arrival == Arrival::Closed;
}

void TestSocket::shut_down() {
    ::shutdown(socket_.number(), SHUT_RDWR);
}

TestListener::TestListener() : socket_(new_socket()) {
    // Port 0 lets the system choose a free one; getsockname then writes it into this same address.
    sockaddr_in address = loopback(0);
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    socklen_t size = sizeof address;
    if (::bind(socket_.number(), generic, size) != 0 || ::listen(socket_.number(), SOMAXCONN) != 0 ||
        ::getsockname(socket_.number(), generic, &size) != 0) {
        throw std::system_error(errno, std::generic_category(), "couldn't listen on loopback");
    }
    port_ = ntohs(address.sin_port);
}

Descriptor TestListener::accept() {
    return Descriptor(
        static_cast<int>(TEMP_FAILURE_RETRY(::accept4(socket_.number(), nullptr, nullptr, SOCK_CLOEXEC))));
}

// The descriptor stays open, so its number can't be reused while another thread is still in
// accept().
void TestListener::shut_down() {
    ::shutdown(socket_.number(), SHUT_RDWR);
}

}  // namespace quenro
