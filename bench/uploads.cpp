// What asking a body to keep a pace costs an honest upload: two servers in this process, one that asks it and one that
// doesn't, take the same uploads in turn over loopback.
//
//     uploads_bench MEBIBYTES ROUNDS    prints the fastest upload to each, in milliseconds: "paced unpaced"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "base/descriptor.h"
#include "base/number.h"
#include "net/http_server.h"

namespace quenro {
namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

// Answers with the size of the body that it got, so the whole of it must have arrived.
Dispatch count_body(const Request& request) {
    return Response{.body = std::to_string(request.body.size())};
}

bool send_all(int socket, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

// Uploads the body on a new connection and waits for the answer, which ends with the body's size.
bool upload(uint16_t port, std::string_view body) {
    const Descriptor socket(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    if (::connect(socket.number(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;

    const auto head = fmt::format(
        "POST /save HTTP/1.1\r\nhost: bench\r\nconnection: close\r\ncontent-length: {}\r\n\r\n", body.size());
    if (!send_all(socket.number(), head) || !send_all(socket.number(), body)) return false;

    std::string answer;
    std::array<char, 4096> buffer{};
    for (ssize_t count = 0; (count = ::recv(socket.number(), buffer.data(), buffer.size(), 0)) > 0;) {
        answer.append(buffer.data(), static_cast<size_t>(count));
    }
    return answer.ends_with("\r\n\r\n" + std::to_string(body.size()));
}

int run(size_t mebibytes, int rounds) {
    auto paced = HttpServer::listen("127.0.0.1:0", count_body);
    auto unpaced = HttpServer::listen("127.0.0.1:0", count_body, {.least_body_rate = 0});
    if (!paced || !unpaced) return 1;

    const std::string body(mebibytes * ServerOptions::mebibyte, 'a');
    auto fastest_paced = Milliseconds::max();
    auto fastest_unpaced = Milliseconds::max();
    for (int round = 0; round < rounds; ++round) {
        // Each goes first as often as the other.
        const bool paced_first = round % 2 == 0;
        for (auto* server :
             {paced_first ? paced->get() : unpaced->get(), paced_first ? unpaced->get() : paced->get()}) {
            const auto start = std::chrono::steady_clock::now();
            if (!upload(server->port(), body)) return 1;
            const Milliseconds took = std::chrono::steady_clock::now() - start;
            auto& fastest = server == paced->get() ? fastest_paced : fastest_unpaced;
            fastest = std::min(fastest, took);
        }
    }
    fmt::print("{} {}\n", fastest_paced.count(), fastest_unpaced.count());
    return 0;
}

}  // namespace
}  // namespace quenro

int main(int count, char** words) {
    const auto mebibytes = count == 3 ? quenro::parse_integer<size_t>(words[1]) : std::nullopt;
    const auto rounds = count == 3 ? quenro::parse_integer<int>(words[2]) : std::nullopt;
    if (!mebibytes || !rounds) return 2;
    return quenro::run(*mebibytes, *rounds);
}
