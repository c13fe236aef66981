#pragma once

#include <functional>
#include <optional>
#include <variant>

#include "base/task.h"
#include "base/thread_pool.h"
#include "net/request.h"
#include "net/response.h"

namespace quenro {

// Answers a request on a worker thread. The function object and the request both live until the task has ended.
// An exception becomes a 500 and a log line.
using Endpoint = std::function<Task<Response>(const Request&)>;

// The answer that refuses a request whatever its body, from its head alone; nothing when the body might matter.
using HeadRefusal = std::function<std::optional<Response>(const Request&)>;

// An endpoint and the pool that it runs on.
struct Handoff {
    Endpoint endpoint;
    ThreadPool* pool = nullptr;
    // What the endpoint answers at once, before it reads the body, if it does. Empty when it reads every request.
    HeadRefusal refusal = nullptr;
    // Whose work the request is, for a pool that shares its threads among owners; asked on an event thread, where it
    // must never wait. Empty for work of nobody's in particular.
    std::function<ThreadPool::Owner(const Request&)> owner = nullptr;
};

// What becomes of a request: an answer at once, or work for a pool.
using Dispatch = std::variant<Response, Handoff>;

// Called with every request, on several event threads at once. It must never wait on a database or a slow lock.
// The endpoint sees the changes that it makes to the request.
using Dispatcher = std::function<Dispatch(Request&)>;

}  // namespace quenro
