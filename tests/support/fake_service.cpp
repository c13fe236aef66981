/*
 * Serves prepared HTTP answers on a thread for each connection. The acceptor thread hands every
 * new socket to serve, which reads one request, records it, picks an answer, writes it and closes.
 * One mutex guards the responder, the queue and the recorded requests; sockets are used outside
 * it, so a slow answer doesn't hold up the others. Destruction shuts the listener down, which ends
 * the accept loop and then the open connections.
 */
#include "support/fake_service.h"

#include <list>
#include <optional>
#include <sstream>
#include <utility>

#include <fmt/format.h>

namespace quenro {
namespace {

using Ending = FakeAnswer::Ending;

constexpr std::chrono::seconds patience{10};

std::optional<Request> read_request(TestSocket& socket) {
    auto head = socket.read_head();
    if (!head) return std::nullopt;
    auto body = socket.read_body(head->headers);
    if (!body) return std::nullopt;

    Request request{.headers = std::move(head->headers), .body = std::move(*body)};
    // Extraction stops at spaces: "GET /a?x=1 HTTP/1.1" gives "GET" and "/a?x=1", which is then
    // split into the path "/a" and the query "x=1".
    std::istringstream(head->first_line) >> request.method >> request.path;
    if (const auto mark = request.path.find('?'); mark != std::string::npos) {
        request.query = request.path.substr(mark + 1);
        request.path.resize(mark);
    }
    return request;
}

std::string head_of(const FakeAnswer& answer, std::string_view framing) {
    std::string head = fmt::format("HTTP/1.1 {} Fake\r\nconnection: close\r\n{}\r\n", answer.status, framing);
    for (const auto& [name, value] : answer.headers) head += fmt::format("{}: {}\r\n", name, value);
    return head + "\r\n";
}

bool write_chunk(TestSocket& socket, std::string_view piece) {
    // A chunk of size zero would mean the end of the body, so an empty piece is skipped and counts
    // as written. Sizes are hexadecimal: 61 bytes are announced as 3d.
    return piece.empty() || socket.write(fmt::format("{:x}\r\n{}\r\n", piece.size(), piece));
}

void write_answer(TestSocket& socket, const FakeAnswer& answer) {
    if (answer.pieces.empty() && answer.ending == Ending::Complete) {
        socket.write(head_of(answer, fmt::format("content-length: {}", answer.body.size())) + answer.body);
        return;
    }
    if (answer.pieces.empty() && answer.body.empty()) return;

    // A lone body that ends in Hang or Break is chunked too: without the closing zero chunk, the
    // caller can tell that the answer isn't complete.
    socket.write(head_of(answer, "transfer-encoding: chunked"));
    write_chunk(socket, answer.body);
    for (const auto& piece : answer.pieces) {
        std::this_thread::sleep_for(answer.pause);
        if (!write_chunk(socket, piece)) return;
    }
    if (answer.ending == Ending::Complete) socket.write("0\r\n\r\n");
}

}  // namespace

FakeAnswer json_answer(int status, std::string json_text) {
    return {.status = status, .headers = {{"content-type", "application/json"}}, .body = std::move(json_text)};
}

// The acceptor is the last member, so the mutex, queue and listener exist before its thread
// starts, and they outlive it because its destructor joins.
FakeService::FakeService(Responder responder)
    : responder_(std::move(responder)), acceptor_([this] { accept_connections(); }) {}

FakeService::~FakeService() {
    listener_.shut_down();
}

std::string FakeService::url() const {
    return fmt::format("http://127.0.0.1:{}", listener_.port());
}

void FakeService::queue(FakeAnswer answer) {
    const std::scoped_lock lock(mutex_);
    queued_.push_back(std::move(answer));
}

void FakeService::respond_with(Responder responder) {
    const std::scoped_lock lock(mutex_);
    responder_ = std::move(responder);
}

std::vector<Request> FakeService::requests() const {
    const std::scoped_lock lock(mutex_);
    return requests_;
}

std::vector<Request> FakeService::wait_for_requests(size_t count) const {
    std::unique_lock lock(mutex_);
    request_came_.wait_for(lock, patience, [&] { return requests_.size() >= count; });
    return requests_;
}

void FakeService::accept_connections() {
    // A list keeps its elements in place as it grows, and the threads hold references to them. It
    // is declared before the threads, so they are joined before it goes.
    std::list<TestSocket> sockets;
    std::vector<std::jthread> threads;
    for (Descriptor client = listener_.accept(); client; client = listener_.accept()) {
        threads.emplace_back([this, &socket = sockets.emplace_back(std::move(client))] { serve(socket); });
    }
    // Ends the waits of threads still busy with a socket; otherwise the joins that follow could
    // last as long as a caller stays connected.
    for (auto& socket : sockets) socket.shut_down();
}

void FakeService::serve(TestSocket& socket) {
    if (const auto request = read_request(socket)) {
        const FakeAnswer answer = answer_for(*request);
        write_answer(socket, answer);
        if (answer.ending == Ending::Hang) socket.wait_until_closed();
    }
    socket.shut_down();
}

FakeAnswer FakeService::answer_for(const Request& request) {
    std::unique_lock lock(mutex_);
    requests_.push_back(request);
    request_came_.notify_all();

    if (!queued_.empty()) {
        FakeAnswer answer = std::move(queued_.front());
        queued_.pop_front();
        return answer;
    }
    // Copied, then called without the lock: a responder may block, and one that calls requests()
    // or queue() would otherwise deadlock on the mutex.
    const Responder responder = responder_;
    lock.unlock();
    return responder ? responder(request) : FakeAnswer{.status = 404};
}

}  // namespace quenro
