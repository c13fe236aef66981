#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>

#include "base/result.h"
#include "base/task.h"
#include "net/headers.h"

namespace quenro {

class CurlLoop;

enum class Redirects {
    // Up to ten. Another origin gets none of the request's headers but `accept` and `content-type`. A redirect that
    // would carry the body to another host, or lead from https to http, is returned instead.
    Follow,
    Return,
};

enum class Streaming { Continue, Enough };

struct ClientRequest {
    std::string method = "GET";
    std::string url;  // http or https.
    Headers headers;
    std::string body;

    // For the whole call: connecting, sending, redirects and reading the last byte.
    std::chrono::milliseconds time_limit = std::chrono::seconds(900);
    // A longer body, streamed or not, fails the call.
    size_t answer_limit = size_t{256} << 20U;
    Redirects redirects = Redirects::Follow;
    std::stop_token stop;

    // When set, takes the body of a 2xx answer piece by piece in place of `ClientResponse::body`; other answers are
    // collected as usual. `Enough` ends the call as a success. It runs on the client's own thread while the caller is
    // suspended, so it may use the caller's locals, but it must not block.
    std::function<Streaming(std::string_view piece)> on_body;
};

struct ClientResponse {
    int status = 0;
    Headers headers;
    std::string body;

    bool is_success() const { return status >= 200 && status < 300; }
};

struct ClientError {
    std::string message;  // Says what went wrong; holds neither the URL's path nor a header.
    int status = 0;       // The answer's status when its body broke off; 0 when no answer arrived at all.
};

// Calls outside services, checking TLS certificates. One client serves any number of calls from any threads, and a
// call that waits holds no thread. It must outlive its calls.
class HttpClient {
public:
    HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    ~HttpClient();

    // Any status is a success here. Await it on a `ThreadPool`, where it also resumes.
    Task<Result<ClientResponse, ClientError>> send(ClientRequest request);

    // Fails the calls under way and all later ones. Call it while their pools still run.
    void stop();

private:
    CurlLoop& loop();

    std::once_flag loop_made_;
    std::unique_ptr<CurlLoop> loop_;
};

}  // namespace quenro
