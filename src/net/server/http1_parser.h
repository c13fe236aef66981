#pragma once

#include <memory>
#include <string_view>

#include "base/result.h"
#include "net/server/incoming_request.h"

namespace quenro {

// What becomes of an HTTP/1 connection after the answer.
enum class Persistence {
    KeepAlive,
    KeepAliveAsAsked,  // By an HTTP/1.0 client, which has to be told so.
    Close,
};

// Reads one HTTP/1 request into `incoming`, from bytes that arrive in any pieces.
class Http1Parser {
public:
    Http1Parser(IncomingRequest& incoming, size_t head_limit);
    ~Http1Parser();

    // Gives how many bytes it has used. The rest is to be offered again with what follows it.
    Result<size_t, Refusal> feed(std::string_view input);

    bool has_head() const;
    bool has_whole_request() const;
    // Known once the head is there.
    Persistence persistence() const;

private:
    class Events;
    std::unique_ptr<Events> events_;
    size_t head_limit_;
    size_t head_size_ = 0;
};

}  // namespace quenro
