#pragma once

#include "base/task.h"
#include "net/server/connection.h"

namespace quenro {

// Answers HTTP/1.1 and HTTP/1.0 requests, one after the other, until the connection is to be closed.
Task<> serve_http1(Connection& connection);

}  // namespace quenro
