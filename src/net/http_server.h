#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "base/result.h"
#include "net/dispatch.h"
#include "net/server_options.h"

namespace quenro {

// Serves HTTP/1.1 and cleartext HTTP/2 (by prior knowledge) on one port, on event threads of its own.
class HttpServer {
public:
    // Binds `address` ("127.0.0.1:8793", "localhost:0", "[::]:80") and starts serving. The error is the system's text,
    // such as "Address already in use".
    static Result<std::unique_ptr<HttpServer>> listen(std::string_view address, Dispatcher dispatcher,
                                                      const ServerOptions& options = {});

    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;
    ~HttpServer();  // Stops.

    // The port that was bound, which is news when port 0 was asked for.
    uint16_t port() const { return port_; }

    // Stops accepting, requests every `hung_up`, gives running handlers `stop_grace` to answer, closes all connections
    // and joins the event threads. The dispatcher isn't called afterwards. A handler that is still running finishes
    // on its pool, even after the server is gone, and its answer is dropped; so stop the server before its pools.
    // May be called again, but only by one thread at a time and not by the dispatcher.
    void stop();

private:
    class Listener;
    HttpServer(std::unique_ptr<Listener> listener, uint16_t port);

    std::unique_ptr<Listener> listener_;
    uint16_t port_;
};

}  // namespace quenro
