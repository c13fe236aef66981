#pragma once

#include <string_view>

#include "base/text.h"
#include "net/response.h"

// What the server decides about a response, in the same way for both protocols.

namespace quenro {

inline bool status_has_body(int status) {
    return status != 204 && status != 304;
}

// The `date` of a response that is sent now. The view lasts until the thread's next call.
std::string_view current_http_date();

// Calls `write(name, value)` for each field to send. The handler has no say in those that frame the message.
template <class Write>
void write_fields(const Response& response, Write write) {
    for (const auto& [name, value] : response.headers) {
        if (!is_one_of(name, {"connection", "content-length", "date", "transfer-encoding"})) write(name, value);
    }
    if (status_has_body(response.status)) write("content-length", std::to_string(response.body_size()));
    write("date", current_http_date());
}

}  // namespace quenro
