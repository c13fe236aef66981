#pragma once

#include <memory>
#include <utility>

namespace quenro {

// A part of a record that nearly every record leaves as it is made, such as a node's 3D scene. It takes the room of a
// pointer until it is set, and reads as a new T until then. A site holds many thousands of such records.
template <class T>
class Rare {
public:
    Rare() = default;
    Rare(T value) : value_(std::make_unique<T>(std::move(value))) {}

    Rare(const Rare& other) : value_(other.value_ ? std::make_unique<T>(*other.value_) : nullptr) {}
    Rare(Rare&&) noexcept = default;
    Rare& operator=(const Rare& other) {
        if (this != &other) value_ = other.value_ ? std::make_unique<T>(*other.value_) : nullptr;
        return *this;
    }
    Rare& operator=(Rare&&) noexcept = default;
    ~Rare() = default;

    const T& operator*() const { return value_ ? *value_ : unset(); }
    const T* operator->() const { return &**this; }

    // To change it in place. Where it wasn't set, it is from now on.
    T& edit() {
        if (!value_) value_ = std::make_unique<T>();
        return *value_;
    }

    bool operator==(const Rare& other) const { return **this == *other; }

private:
    static const T& unset() {
        static const T value{};
        return value;
    }

    std::unique_ptr<T> value_;
};

}  // namespace quenro
