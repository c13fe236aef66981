#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace quenro {

// Why something failed, as a short sentence that can be shown to the user.
struct Error {
    std::string message;

    bool operator==(const Error&) const = default;
};

// A value or the reason there is none. It is a std::expected that can't be ignored by accident.
template <class T, class E = Error>
class [[nodiscard]] Result : public std::expected<T, E> {
public:
    using std::expected<T, E>::expected;
};

[[nodiscard]] inline std::unexpected<Error> fail(std::string message) {
    return std::unexpected(Error{std::move(message)});
}

// Puts what was being done, and ": ", before a failure's message.
template <class T, class E>
Result<T> in_context(std::string_view doing, Result<T, E> outcome) {
    if (!outcome) return fail(std::string(doing) + ": " + outcome.error().message);
    if constexpr (std::is_void_v<T>) {
        return {};
    } else {
        return std::move(*outcome);
    }
}

}  // namespace quenro

// Gives the value of a Result, or returns its error from the enclosing function:
//
//     const auto text = TRY(read_file(path));
//
// The function's error type may be any that the Result's converts to. Coroutines use CO_TRY.
#define TRY(...) QUENRO_UNWRAP(return, __COUNTER__, __VA_ARGS__)
#define CO_TRY(...) QUENRO_UNWRAP(co_return, __COUNTER__, __VA_ARGS__)

#define QUENRO_UNWRAP(leave, id, ...) QUENRO_UNWRAP_AS(leave, id, __VA_ARGS__)
#define QUENRO_UNWRAP_AS(leave, id, ...)                              \
    ({                                                                \
        auto tried_##id = (__VA_ARGS__);                              \
        if (!tried_##id.has_value()) [[unlikely]] {                   \
            leave ::std::unexpected(::std::move(tried_##id).error()); \
        }                                                             \
        *::std::move(tried_##id);                                     \
    })
