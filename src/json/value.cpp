/*
 * Holds JSON values as a tag and an eight-byte payload, with non-empty strings, arrays and objects
 * on the heap behind a pointer that the value owns. The tag says which member of the payload is
 * live, so accessors test it before they read. An object is one list of members sorted by key:
 * lookups and insertions share a binary search, and construction sorts the list unless it is
 * already in order. Constant lookups of something absent refer to a shared null or an empty
 * container, so they can be chained without checks.
 */
#include "json/value.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory_resource>
#include <numeric>

namespace quenro::json {
namespace {

// In an array, the two bytes of text "0," become one Value, so its elements alone take eight times
// the memory of the text.
static_assert(sizeof(Value) == 16, "a request body of nothing but zeros must stay affordable");

constexpr std::size_t usual_member_count = 32;

// Handed out by reference for whatever is absent, so it has to last as long as the program. It is
// initialized at compile time and thus ready for other static initializers.
constinit const Value null_value;

// Binary search, which relies on the members being sorted. The result is also the place where a
// missing key belongs, so callers must still compare the key: looking for "b" among "a" and "c"
// stops at "c".
template <class Members>
auto first_not_before(Members& members, std::string_view key) {
    return std::ranges::lower_bound(members, key, {},
                                    [](const Member& member) -> std::string_view { return member.key; });
}

bool strictly_ascending(const std::vector<Member>& members) {
    // Looks for a neighbouring pair that descends or is equal, so a repeated key also sends the
    // list to be sorted. Empty and one-member lists pass.
    return std::ranges::adjacent_find(members, std::greater_equal{}, &Member::key) == members.end();
}

// Sorts pointers rather than the members, which cost far more to move.
std::vector<Member> sorted_keeping_last(std::span<Member> members) {
    // A short-lived allocation for each small object would leave the heap of a large document full of holes.
    std::array<Member*, usual_member_count> room{};
    // Up to 32 pointers fit in the room on the stack; a longer list takes its memory from the
    // heap. The resource is declared before the vector because it must outlive it.
    std::pmr::monotonic_buffer_resource memory(room.data(), sizeof(room));
    std::pmr::vector<Member*> order(members.size(), &memory);

    std::iota(order.begin(), order.end(), members.data());
    std::ranges::sort(order, [](const Member* left, const Member* right) {
        const int comparison = compare_keys(left->key, right->key);
        // Among equal keys the member further back in the list comes first, so the loop below
        // keeps it and drops the rest. With a:1, b:2, a:3 the order is a:3, a:1, b:2, and the
        // result is a:3, b:2.
        return comparison != 0 ? comparison < 0 : left > right;
    });

    std::vector<Member> sorted;
    sorted.reserve(members.size());
    for (Member* member : order) {
        if (sorted.empty() || sorted.back().key != member->key) sorted.push_back(std::move(*member));
    }
    return sorted;
}

}  // namespace

Value::Value(std::string text)
    : tag_(Tag::String), held_{.string = text.empty() ? nullptr : new std::string(std::move(text))} {}

Value::Value(Array items) : tag_(Tag::Array), held_{.array = new Array(std::move(items))} {}

Value::Value(Object members) : tag_(Tag::Object), held_{.object = new Object(std::move(members))} {}

// Copying the payload settles the plain kinds. An owned pointer is then replaced with a copy of
// what it points to, or both values would free the same memory.
Value::Value(const Value& other) : tag_(other.tag_), held_(other.held_) {
    if (is_string() && held_.string != nullptr) held_.string = new std::string(*held_.string);
    if (is_array()) held_.array = new Array(*held_.array);
    if (is_object()) held_.object = new Object(*held_.object);
}

void Value::hold_float(double number) {
    // Returning early leaves the default tag in place, which is null.
    if (!std::isfinite(number)) return;
    tag_ = Tag::Float;
    held_.real = number;
}

// The tag is left as it was, so this suits only a value about to vanish. An empty string holds a
// null pointer, which delete ignores.
void Value::release() noexcept {
    if (is_string()) delete held_.string;
    if (is_array()) delete held_.array;
    if (is_object()) delete held_.object;
}

Type Value::type() const {
    switch (tag_) {
        case Tag::Null: return Type::Null;
        case Tag::Boolean: return Type::Boolean;
        case Tag::Unsigned:
        case Tag::Negative:
        case Tag::Float: return Type::Number;
        case Tag::String: return Type::String;
        case Tag::Array: return Type::Array;
        case Tag::Object: return Type::Object;
    }
    std::unreachable();
}

std::optional<bool> Value::as_bool() const {
    if (!is_bool()) return std::nullopt;
    return held_.flag;
}

std::optional<std::int64_t> Value::as_i64() const {
    // A negative number was stored from a signed one and fits. An unsigned one fits up to
    // 9223372036854775807.
    const bool fits = tag_ == Tag::Negative || (tag_ == Tag::Unsigned && std::in_range<std::int64_t>(held_.integer));
    if (!fits) return std::nullopt;
    return static_cast<std::int64_t>(held_.integer);
}

std::optional<std::uint64_t> Value::as_u64() const {
    if (tag_ != Tag::Unsigned) return std::nullopt;
    return held_.integer;
}

std::optional<double> Value::as_f64() const {
    switch (tag_) {
        case Tag::Unsigned: return static_cast<double>(held_.integer);
        // The bits must be read as signed first: -1 is stored as 18446744073709551615 and would
        // otherwise come out as a huge positive number.
        case Tag::Negative: return static_cast<double>(static_cast<std::int64_t>(held_.integer));
        case Tag::Float: return held_.real;
        default: return std::nullopt;
    }
}

std::optional<std::string_view> Value::as_string() const {
    if (!is_string()) return std::nullopt;
    return held_.string != nullptr ? std::string_view(*held_.string) : "";
}

const Array& Value::items() const {
    static const Array none;
    return is_array() ? *held_.array : none;
}

const Object& Value::members() const {
    static const Object none;
    return is_object() ? *held_.object : none;
}

const Value& Value::operator[](std::string_view key) const {
    return members()[key];
}

const Value& Value::operator[](std::size_t index) const {
    // Any value but an array has no items, so every index into it gives null as well.
    return index < items().size() ? items()[index] : null_value;
}

const Value* Value::find(std::string_view key) const {
    return members().find(key);
}

Value* Value::find(std::string_view key) {
    // Can't go through members() as the constant overload does, since the shared empty object
    // there must not be changed.
    return is_object() ? held_.object->find(key) : nullptr;
}

Value& Value::set(std::string_view key, Value value) {
    // The old content is freed here, before the member is stored.
    if (!is_object()) *this = Object();
    return held_.object->set(key, std::move(value));
}

void Value::push_back(Value value) {
    if (!is_array()) *this = Array();
    held_.array->push_back(std::move(value));
}

Value Value::take(std::string_view key) {
    Value* member = find(key);
    if (member == nullptr) return {};

    // Moved out before erasing, because erase ends the pointer to the member. The find above
    // succeeds only on an object, so the payload below is one.
    Value taken = std::move(*member);
    held_.object->erase(key);
    return taken;
}

bool Value::equals(const Value& other) const {
    if (tag_ != other.tag_) return false;
    switch (tag_) {
        case Tag::Null: return true;
        case Tag::Boolean: return held_.flag == other.held_.flag;
        case Tag::Unsigned:
        case Tag::Negative: return held_.integer == other.held_.integer;
        // Zero and minus zero are equal here. NaN can't occur, as hold_float keeps it out.
        case Tag::Float: return held_.real == other.held_.real;
        case Tag::String: return as_string() == other.as_string();
        case Tag::Array: return *held_.array == *other.held_.array;
        case Tag::Object: return *held_.object == *other.held_.object;
    }
    std::unreachable();
}

Object::Object(std::vector<Member> members)
    : members_(strictly_ascending(members) ? std::move(members) : sorted_keeping_last(members)) {}

// Moves the wanted members out into a new list. The storage behind the span stays with the caller,
// who is left with emptied members to discard.
Object Object::moved_from(std::span<Member> members) {
    Object object;
    object.members_ = sorted_keeping_last(members);
    return object;
}

const Value* Object::find(std::string_view key) const {
    const auto place = first_not_before(members_, key);
    return place != members_.end() && place->key == key ? &place->value : nullptr;
}

Value* Object::find(std::string_view key) {
    const auto place = first_not_before(members_, key);
    return place != members_.end() && place->key == key ? &place->value : nullptr;
}

const Value& Object::operator[](std::string_view key) const {
    const Value* value = find(key);
    return value != nullptr ? *value : null_value;
}

Value& Object::operator[](std::string_view key) {
    const auto place = first_not_before(members_, key);
    if (place != members_.end() && place->key == key) return place->value;
    // Inserting at the place found keeps the list sorted, which the binary search depends on.
    return members_.insert(place, Member(key, nullptr))->value;
}

bool Object::erase(std::string_view key) {
    const auto place = first_not_before(members_, key);
    if (place == members_.end() || place->key != key) return false;
    members_.erase(place);
    return true;
}

}  // namespace quenro::json
