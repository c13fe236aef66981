#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/descriptor.h"
#include "base/result.h"

namespace quenro {

// A non-blocking socket that listens on "host:port".
Result<Descriptor> open_listening_socket(std::string_view address);

uint16_t local_port(int socket);

struct Client {
    Descriptor socket;    // Non-blocking.
    std::string address;  // IPv4 in its own form, also when it came through an IPv6 socket.
};

// The error is an errno: EAGAIN when no client is waiting.
Result<Client, int> accept_client(int listening_socket);

}  // namespace quenro
