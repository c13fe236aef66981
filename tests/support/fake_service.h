#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/headers.h"
#include "net/request.h"
#include "support/test_socket.h"

namespace quenro {

struct FakeAnswer {
    enum class Ending {
        Complete,
        Hang,   // Goes silent until the caller hangs up.
        Break,  // Closes the connection.
    };

    int status = 200;
    Headers headers;
    std::string body;
    // Sent after `body`, each as a chunk of its own after `pause`.
    std::vector<std::string> pieces;
    std::chrono::milliseconds pause{2};
    // What follows the last piece. With no body and no pieces, `Hang` and `Break` don't even send the head.
    Ending ending = Ending::Complete;
};

FakeAnswer json_answer(int status, std::string json_text);

// An outside HTTP service on loopback that records what it is asked. Every member may be called from any thread.
class FakeService {
public:
    // Runs on a thread for each connection, so it may block, and may run several times at once.
    using Responder = std::function<FakeAnswer(const Request&)>;

    // Without a responder, what isn't queued is answered with 404.
    explicit FakeService(Responder responder = {});
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;
    ~FakeService();

    // "http://127.0.0.1:PORT"
    std::string url() const;

    // Queued answers are used once each, in order, before the responder is asked.
    void queue(FakeAnswer answer);
    void respond_with(Responder responder);

    std::vector<Request> requests() const;
    // Waits until `count` requests have come in all, or ten seconds have passed, and gives those that came.
    std::vector<Request> wait_for_requests(size_t count) const;

private:
    void accept_connections();
    void serve(TestSocket& socket);
    FakeAnswer answer_for(const Request& request);

    mutable std::mutex mutex_;
    mutable std::condition_variable request_came_;
    Responder responder_;
    std::deque<FakeAnswer> queued_;
    std::vector<Request> requests_;

    TestListener listener_;
    std::jthread acceptor_;
};

}  // namespace quenro
