#include "net/server/listening_socket.h"

#include <array>
#include <memory>
#include <utility>

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "base/text.h"
#include "net/address.h"

namespace quenro {
namespace {

void turn_on(const Descriptor& socket, int level, int option) {
    const int on = 1;
    ::setsockopt(socket.number(), level, option, &on, sizeof on);
}

Result<Descriptor, int> listen_at(const addrinfo& address) {
    Descriptor socket(::socket(address.ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket) return std::unexpected(errno);

    // Lets a restarted server have its port while the old connections are still winding down.
    turn_on(socket, SOL_SOCKET, SO_REUSEADDR);
    // Accepted sockets inherit it.
    turn_on(socket, IPPROTO_TCP, TCP_NODELAY);
    if (::bind(socket.number(), address.ai_addr, address.ai_addrlen) != 0 ||
        ::listen(socket.number(), SOMAXCONN) != 0) {
        return std::unexpected(errno);
    }
    return socket;
}

}  // namespace

Result<Descriptor> open_listening_socket(std::string_view address) {
    const auto parts = split_host_and_port(address);
    if (!parts || !parts->port) return fail("not a host and a port");

    const addrinfo hints{.ai_flags = AI_NUMERICSERV, .ai_socktype = SOCK_STREAM};
    addrinfo* found = nullptr;
    const std::string host(without_brackets(parts->host));
    if (const int code = ::getaddrinfo(host.c_str(), std::to_string(*parts->port).c_str(), &hints, &found)) {
        return fail(::gai_strerror(code));
    }
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> candidates(found, ::freeaddrinfo);

    // A name may stand for an address that this machine lacks. But when one is in use, taking the next would start a
    // second server beside the first.
    for (const addrinfo* candidate = found;; candidate = candidate->ai_next) {
        auto socket = listen_at(*candidate);
        if (socket) return std::move(*socket);
        if (socket.error() == EADDRINUSE || !candidate->ai_next) return fail_with_errno(socket.error());
    }
}

uint16_t local_port(int socket) {
    // The port is in the same place for both families.
    sockaddr_in6 address{};
    socklen_t size = sizeof address;
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin6_port);
}

Result<Client, int> accept_client(int listening_socket) {
    sockaddr_storage storage{};
    auto* address = reinterpret_cast<sockaddr*>(&storage);
    socklen_t size = sizeof storage;
    Descriptor socket(::accept4(listening_socket, address, &size, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!socket) return std::unexpected(errno);

    std::array<char, NI_MAXHOST> buffer{};
    ::getnameinfo(address, size, buffer.data(), buffer.size(), nullptr, 0, NI_NUMERICHOST);
    auto text = before_any(buffer.data(), "%");
    if (text.contains('.')) text = strip_prefix(text, "::ffff:").value_or(text);
    return Client{.socket = std::move(socket), .address = std::string(text)};
}

}  // namespace quenro
