#pragma once

#include <cerrno>
#include <system_error>
#include <utility>

#include <unistd.h>

#include "base/result.h"

namespace quenro {

// Owns a file descriptor. A negative number, as a failed system call gives, is none.
class Descriptor {
public:
    explicit Descriptor(int number = -1) : number_(number) {}
    Descriptor(Descriptor&& other) noexcept : number_(std::exchange(other.number_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(number_, other.number_);
        return *this;
    }
    ~Descriptor() {
        if (number_ >= 0) ::close(number_);
    }

    int number() const { return number_; }
    explicit operator bool() const { return number_ >= 0; }

private:
    int number_;
};

// The failure of the system call that was just made.
[[nodiscard]] inline std::unexpected<Error> fail_with_errno(int code = errno) {
    return fail(std::generic_category().message(code));
}

}  // namespace quenro
