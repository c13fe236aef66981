/*
 * Writes requests as plain HTTP/1.1 text on one socket and parses what comes back. `send` is
 * `start` followed by `read_response`. A caller that uses the halves itself has to read with the
 * method it sent.
 */
#include "support/test_client.h"

#include <utility>

#include <fmt/format.h>

namespace quenro {

std::string TestResponse::header(std::string_view name) const {
    return std::string(headers.get(name).value_or(""));
}

TestClient::TestClient(uint16_t port, uint8_t from) : port_(port), socket_(TestSocket::connect(port, from)) {}

TestResponse TestClient::send(const TestRequest& request) {
    start(request);
    return read_response(request.method);
}

void TestClient::start(const TestRequest& request) {
    Headers headers = request.headers;
    if (!headers.contains("host")) headers.add("host", fmt::format("127.0.0.1:{}", port_));
    // With `transfer-encoding` set, the body goes out as it stands, so the caller must have
    // chunked it already.
    if (!request.body.empty() && !headers.contains("content-length") && !headers.contains("transfer-encoding")) {
        headers.add("content-length", std::to_string(request.body.size()));
    }

    std::string head = fmt::format("{} {} HTTP/1.1\r\n", request.method, request.target);
    for (const auto& [name, value] : headers) head += fmt::format("{}: {}\r\n", name, value);
    socket_.write(head + "\r\n");
    socket_.write(request.body);
}

TestResponse TestClient::read_response(std::string_view method) {
    auto head = socket_.read_head();
    if (!head) return {};
    // An answer to HEAD may state a content-length but brings no body, so reading one would wait
    // for bytes that never come.
    auto body = method == "HEAD" ? std::string() : socket_.read_body(head->headers);
    if (!body) return {};

    // "HTTP/1.1 404 Not Found" is cut to " 404 Not Found"; `stoi` skips the space and stops after
    // 404.
    const int status = std::stoi(head->first_line.substr(head->first_line.find(' ')));
    return {.status = status, .headers = std::move(head->headers), .body = std::move(*body)};
}

TestResponse send_request(uint16_t port, const TestRequest& request) {
    return TestClient(port).send(request);
}

}  // namespace quenro
