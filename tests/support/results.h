#pragma once

#include <stdexcept>
#include <string>

#include "base/result.h"

namespace quenro {

// The value of a step that has to succeed. A failure ends the test with its message.
template <class T, class E>
T must(Result<T, E> result) {
    if (!result) throw std::runtime_error(result.error().message);
    return std::move(result).value();
}

// The message of a failure, for comparing with the expected one.
template <class T, class E>
std::string error_of(const Result<T, E>& result) {
    return result ? "(no failure)" : result.error().message;
}

}  // namespace quenro
