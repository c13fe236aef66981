#pragma once

#include <chrono>
#include <memory>
#include <semaphore>
#include <string>

#include <gtest/gtest.h>

#include "base/files.h"
#include "base/thread_pool.h"
#include "net/http_server.h"
#include "net/route_table.h"
#include "support/scratch.h"

namespace quenro {

// A server with a few telling routes, which serves `folder` at every other path:
//
//     /echo     the request's body, with the rest of the request in `x-` headers
//     /large    `large_size` bytes
//     /park     waits for its client to hang up, then answers "released"
//     /deaf     ignores a hang-up, and waits for `deaf_may_answer`
//     /throw, /throw-at-once, /inject     fail in three ways
class ServerTest : public testing::Test {
protected:
    static constexpr std::chrono::milliseconds short_limit{100};
    // More than the socket buffers of both ends hold.
    static constexpr size_t large_size = 24 * ServerOptions::mebibyte;

    ServerTest();

    void start(ServerOptions options = {});
    uint16_t port() const { return server->port(); }
    void put_file(std::string_view name, std::string_view bytes) const;

    // False when the signal doesn't come in ample time.
    static bool arrives(std::counting_semaphore<>& signal);

    TemporaryFolder scratch = scratch_folder();
    Path folder = scratch.path() / "public";
    Path spool_folder = scratch.path() / "spool";
    std::counting_semaphore<> parked{0};
    std::counting_semaphore<> released{0};
    std::counting_semaphore<> deaf_may_answer{0};

private:
    Task<Response> park(const Request& request);
    Task<Response> stay_deaf();
    Dispatch dispatch(Request& request) const;

    ThreadPool pool_{"test", 2};
    RouteTable routes_;

protected:
    std::unique_ptr<HttpServer> server;
};

// Bytes in which a piece that is lost, doubled or out of place shows.
std::string patterned_bytes(size_t size);

}  // namespace quenro
