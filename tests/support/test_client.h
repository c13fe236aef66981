#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "net/headers.h"
#include "support/test_socket.h"

namespace quenro {

struct TestRequest {
    std::string method = "GET";
    std::string target = "/";  // Path and query, sent exactly as given.
    Headers headers;           // `host` and `content-length` are added unless they are here.
    std::string body;
};

struct TestResponse {
    int status = 0;  // 0 when the connection ended, or time ran out, before a whole answer came.
    Headers headers;
    std::string body;

    // The first header of that name, or the empty text.
    std::string header(std::string_view name) const;
};

// A blocking HTTP/1.1 connection to a port on loopback. It tidies nothing up and follows no redirect.
// Destroying it hangs up.
class TestClient {
public:
    // From 127.0.0.`from`.
    explicit TestClient(uint16_t port, uint8_t from = 1);

    TestResponse send(const TestRequest& request);

    // The halves of `send`, for requests that park.
    void start(const TestRequest& request);
    TestResponse read_response(std::string_view method = "GET");

    // For bytes that aren't a proper request.
    TestSocket& socket() { return socket_; }

private:
    uint16_t port_;
    TestSocket socket_;
};

// One request on a connection of its own.
TestResponse send_request(uint16_t port, const TestRequest& request);

}  // namespace quenro
