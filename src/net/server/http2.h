#pragma once

#include <string_view>

#include "base/task.h"
#include "net/server/connection.h"

namespace quenro {

// What an HTTP/2 client sends first.
inline constexpr std::string_view http2_preface = "PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n";

// Answers HTTP/2 requests, many at a time, until the connection is to be closed. The input begins with the preface.
Task<> serve_http2(Connection& connection);

}  // namespace quenro
