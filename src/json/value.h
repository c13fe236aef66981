#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quenro::json {

class Object;
class Value;

// Mind that C++ takes `Array{Array{1}}` for a plain copy: a lone inner array is written `Array{Value(Array{1})}`.
using Array = std::vector<Value>;

enum class Type : std::uint8_t { Null, Boolean, Number, String, Array, Object };

template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char32_t>;

// Any JSON value, in sixteen bytes. It owns what it holds, and copies are deep.
//
//     const json::Value reply = json::Object{{"ok", true}, {"id", id}, {"tags", json::Array{"new", 2}}};
//     const std::string name = body["user"]["name"].string_or();
//     for (const json::Value& line : body["lines"].items()) ...
//
// A number keeps its kind (unsigned, negative or floating-point), so 8 and 8.0 are different values.
// Looking never fails, inserts or converts: what is absent reads as null, and a value of another type as none.
// Views, pointers and references into a value last until it is changed or destroyed.
class Value {
public:
    constexpr Value() = default;
    constexpr Value(std::nullptr_t) {}
    constexpr Value(std::nullopt_t) {}

    // A template, so that a pointer never turns into `true`.
    template <std::same_as<bool> T>
    Value(T flag) : tag_(Tag::Boolean), held_{.flag = flag} {}

    template <Integer T>
    Value(T number) : tag_(std::cmp_less(number, 0) ? Tag::Negative : Tag::Unsigned) {
        held_.integer = static_cast<std::uint64_t>(+number);
    }

    // JSON has no infinity and no NaN: they become null.
    template <std::floating_point T>
    Value(T number) {
        hold_float(static_cast<double>(number));
    }

    Value(std::string text);
    Value(std::string_view text) : Value(std::string(text)) {}
    Value(const char* text) : Value(std::string(text)) {}
    Value(Array items);
    Value(Object members);

    template <class T>
    Value(const std::optional<T>& maybe) : Value(maybe ? Value(*maybe) : Value()) {}

    template <class T>
    Value(const std::vector<T>& items) : Value(Array(items.begin(), items.end())) {}

    template <class T, std::size_t Size>
    Value(const std::array<T, Size>& items) : Value(Array(items.begin(), items.end())) {}

    template <class T, class Order>
    Value(const std::map<std::string, T, Order>& entries);

    Value(const Value& other);
    Value(Value&& other) noexcept : tag_(std::exchange(other.tag_, Tag::Null)), held_(other.held_) {}

    // Safe when `other` lies inside this value.
    Value& operator=(Value other) noexcept {
        std::swap(tag_, other.tag_);
        std::swap(held_, other.held_);
        return *this;
    }

    constexpr ~Value() {
        if (tag_ >= Tag::String) release();
    }

    Type type() const;
    bool is_null() const { return tag_ == Tag::Null; }
    bool is_bool() const { return tag_ == Tag::Boolean; }
    bool is_integer() const { return tag_ == Tag::Unsigned || tag_ == Tag::Negative; }
    bool is_number() const { return is_integer() || tag_ == Tag::Float; }
    bool is_string() const { return tag_ == Tag::String; }
    bool is_array() const { return tag_ == Tag::Array; }
    bool is_object() const { return tag_ == Tag::Object; }

    std::optional<bool> as_bool() const;
    // Only a number written as an integer, and only when it fits: 8.0 gives none.
    std::optional<std::int64_t> as_i64() const;
    std::optional<std::uint64_t> as_u64() const;
    // A number of any kind.
    std::optional<double> as_f64() const;
    std::optional<std::string_view> as_string() const;
    const Array* as_array() const { return is_array() ? held_.array : nullptr; }
    Array* as_array() { return is_array() ? held_.array : nullptr; }
    const Object* as_object() const { return is_object() ? held_.object : nullptr; }
    Object* as_object() { return is_object() ? held_.object : nullptr; }

    bool bool_or(bool fallback = false) const { return as_bool().value_or(fallback); }
    std::int64_t i64_or(std::int64_t fallback = 0) const { return as_i64().value_or(fallback); }
    std::uint64_t u64_or(std::uint64_t fallback = 0) const { return as_u64().value_or(fallback); }
    double f64_or(double fallback = 0) const { return as_f64().value_or(fallback); }
    // A copy, so it may outlive the value.
    std::string string_or(std::string_view fallback = {}) const { return std::string(as_string().value_or(fallback)); }

    // The elements of an array; none for any other value.
    const Array& items() const;
    // The members of an object; none for any other value.
    const Object& members() const;

    const Value& operator[](std::string_view key) const;
    const Value& operator[](std::size_t index) const;

    // Tells a missing member from one that is null.
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);

    // Stores a member and returns it. A value that is not an object becomes an empty one first.
    Value& set(std::string_view key, Value value);
    // Appends an element. A value that is not an array becomes an empty one first.
    void push_back(Value value);
    // Removes a member and hands it over; null when there is none.
    Value take(std::string_view key);

    friend bool operator==(const Value& left, const Value& right) { return left.equals(right); }

private:
    // The tags from `String` on own memory.
    enum class Tag : std::uint8_t { Null, Boolean, Unsigned, Negative, Float, String, Array, Object };

    union Held {
        std::uint64_t integer;  // in two's complement when negative
        bool flag;
        double real;
        std::string* string;  // null for the empty text, which documents are full of
        Array* array;
        Object* object;
    };

    void hold_float(double number);
    void release() noexcept;
    bool equals(const Value& other) const;

    Tag tag_ = Tag::Null;
    Held held_{};
};

struct Member {
    Member(std::string_view name, Value held) : key(name), value(std::move(held)) {}

    std::string key;
    Value value;

    friend bool operator==(const Member&, const Member&) = default;
};

// The byte order of keys, as `left.compare(right)` gives it. Keys mostly differ in their first byte, which is
// compared here at once: a call to compare the whole of such short texts costs more than the rest of the work.
constexpr int compare_keys(std::string_view left, std::string_view right) {
    if (left.empty() || right.empty() || left.front() == right.front()) return left.compare(right);
    return static_cast<unsigned char>(left.front()) < static_cast<unsigned char>(right.front()) ? -1 : 1;
}

// Members in byte order of their keys, each key once; of two with one key, the later stays.
// They lie in one sorted list, so adding or removing a member moves those after it and ends references to any.
// To make a large object out of unordered keys, collect the members first and construct it from them.
class Object {
public:
    Object() = default;
    Object(std::initializer_list<Member> members) : Object(std::vector<Member>(members)) {}
    explicit Object(std::vector<Member> members);
    static Object moved_from(std::span<Member> members);

    bool empty() const { return members_.empty(); }
    std::size_t size() const { return members_.size(); }
    auto begin() const { return members_.begin(); }
    auto end() const { return members_.end(); }

    bool contains(std::string_view key) const { return find(key) != nullptr; }
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);

    // Null when there is no such member.
    const Value& operator[](std::string_view key) const;
    // Adds a null member when there is none, as a map does.
    Value& operator[](std::string_view key);

    Value& set(std::string_view key, Value value) { return (*this)[key] = std::move(value); }
    // Whether there was such a member.
    bool erase(std::string_view key);

    friend bool operator==(const Object&, const Object&) = default;

private:
    std::vector<Member> members_;
};

template <class T, class Order>
Value::Value(const std::map<std::string, T, Order>& entries) {
    std::vector<Member> members;
    members.reserve(entries.size());
    for (const auto& [key, value] : entries) members.emplace_back(key, value);
    *this = Object(std::move(members));
}

// Prints the compact text. GoogleTest shows values with it.
std::ostream& operator<<(std::ostream& out, const Value& value);
std::ostream& operator<<(std::ostream& out, const Object& object);

}  // namespace quenro::json
