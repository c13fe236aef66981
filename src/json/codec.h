#pragma once

// How each C++ type that a record may hold is read and written. Include "json/form.h" rather than this.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/rare.h"
#include "base/result.h"
#include "json/messages.h"
#include "json/reader.h"
#include "json/value.h"
#include "json/writer.h"

namespace quenro::json {

// Every specialisation has these four. The readers fill `out` in place, and leave it half filled when they fail.
//
//     static Result<void> from_value(const Value& value, T& out);
//     static Result<void> read(Reader& reader, T& out);
//     static Value to_value(const T& in);
//     static void write(Writer& writer, const T& in);
template <class T>
struct Codec;

// For flags and numbers, whose values cost nothing to make: text goes by way of a value, so the rule is stated once.
template <class T>
struct ScalarCodec {
    static Result<void> read(Reader& reader, T& out) {
        const Value value = TRY(reader.read_scalar(Codec<T>::expected));
        const Result<void> taken = Codec<T>::from_value(value, out);
        if (!taken) return reader.refuse(taken.error().message);
        return {};
    }
    static Value to_value(T in) { return in; }
    static void write(Writer& writer, T in) { writer.value(in); }
};

template <>
struct Codec<bool> : ScalarCodec<bool> {
    static constexpr std::string_view expected = "a boolean";
    static Result<void> from_value(const Value& value, bool& out);
};

inline constexpr std::array<std::string_view, 4> signed_names = {"i8", "i16", "i32", "i64"};
inline constexpr std::array<std::string_view, 4> unsigned_names = {"u8", "u16", "u32", "u64"};

template <Integer T>
struct Codec<T> : ScalarCodec<T> {
    static constexpr std::string_view expected =
        (std::is_signed_v<T> ? signed_names : unsigned_names)[std::countr_zero(sizeof(T))];

    static Result<void> from_value(const Value& value, T& out) {
        if (!value.is_integer()) return fail(invalid_type(value, expected));

        const bool negative = !value.as_u64();
        const bool fits = negative ? std::in_range<T>(value.i64_or()) : std::in_range<T>(value.u64_or());
        if (!fits) return fail(invalid_value(value, expected));
        out = negative ? static_cast<T>(value.i64_or()) : static_cast<T>(value.u64_or());
        return {};
    }
};

template <>
struct Codec<float> : ScalarCodec<float> {
    static constexpr std::string_view expected = "f32";
    // Refuses what would narrow to infinity: that could only be written as null, which would never read again.
    static Result<void> from_value(const Value& value, float& out);
    static void write(Writer& writer, float in) { writer.float32(in); }
};

template <>
struct Codec<double> : ScalarCodec<double> {
    static constexpr std::string_view expected = "f64";
    static Result<void> from_value(const Value& value, double& out);
};

template <>
struct Codec<std::string> {
    static Result<void> from_value(const Value& value, std::string& out);
    static Result<void> read(Reader& reader, std::string& out);
    static Value to_value(const std::string& in) { return in; }
    static void write(Writer& writer, const std::string& in) { writer.string(in); }
};

// Takes anything, unexamined.
template <>
struct Codec<Value> {
    static Result<void> from_value(const Value& value, Value& out);
    static Result<void> read(Reader& reader, Value& out);
    static Value to_value(const Value& in) { return in; }
    static void write(Writer& writer, const Value& in) { writer.value(in); }
};

// Read into a new T where it isn't set yet, and written as the T it reads as.
template <class T>
struct Codec<Rare<T>> {
    static Result<void> from_value(const Value& value, Rare<T>& out) { return Codec<T>::from_value(value, out.edit()); }
    static Result<void> read(Reader& reader, Rare<T>& out) {
        TRY(reader.spend(sizeof(T)));
        return Codec<T>::read(reader, out.edit());
    }
    static Value to_value(const Rare<T>& in) { return Codec<T>::to_value(*in); }
    static void write(Writer& writer, const Rare<T>& in) { Codec<T>::write(writer, *in); }
};

// Null stands for none.
template <class T>
struct Codec<std::optional<T>> {
    static Result<void> from_value(const Value& value, std::optional<T>& out) {
        out.reset();
        if (value.is_null()) return {};
        return Codec<T>::from_value(value, out.emplace());
    }

    static Result<void> read(Reader& reader, std::optional<T>& out) {
        out.reset();
        if (TRY(reader.peek()) == Type::Null) return reader.skip_value();
        return Codec<T>::read(reader, out.emplace());
    }

    static Value to_value(const std::optional<T>& in) { return in ? Codec<T>::to_value(*in) : Value(); }

    static void write(Writer& writer, const std::optional<T>& in) {
        if (in) {
            Codec<T>::write(writer, *in);
        } else {
            writer.value(nullptr);
        }
    }
};

// Spends from the reader's limit on records what one more element of the list costs: the new room, as it doubles.
template <class T>
Result<void> make_room(Reader& reader, const std::vector<T>& list) {
    if (list.size() < list.capacity()) return {};
    return reader.spend(sizeof(T) * std::max<std::size_t>(list.size(), 1));
}

// The writing half of lists of either kind.
template <class List>
struct ListCodec {
    using Element = Codec<typename List::value_type>;

    static Value to_value(const List& in) {
        Array items;
        items.reserve(in.size());
        for (const auto& item : in) items.push_back(Element::to_value(item));
        return items;
    }

    static void write(Writer& writer, const List& in) {
        writer.begin_array();
        for (const auto& item : in) Element::write(writer, item);
        writer.end_array();
    }
};

template <class T>
struct Codec<std::vector<T>> : ListCodec<std::vector<T>> {
    static Result<void> from_value(const Value& value, std::vector<T>& out) {
        if (!value.is_array()) return fail(invalid_type(value, "a sequence"));
        out.clear();
        for (const Value& item : value.items()) TRY(Codec<T>::from_value(item, out.emplace_back()));
        return {};
    }

    static Result<void> read(Reader& reader, std::vector<T>& out) {
        TRY(reader.begin_array());
        out.clear();
        while (TRY(reader.next_element())) {
            TRY(make_room(reader, out));
            TRY(Codec<T>::read(reader, out.emplace_back()));
        }
        return {};
    }
};

template <class T, std::size_t Size>
struct Codec<std::array<T, Size>> : ListCodec<std::array<T, Size>> {
    static std::string_view expected() {
        static const std::string text = "an array of length " + std::to_string(Size);
        return text;
    }

    static Result<void> from_value(const Value& value, std::array<T, Size>& out) {
        if (!value.is_array()) return fail(invalid_type(value, expected()));

        const Array& items = value.items();
        for (std::size_t index = 0; index < Size; ++index) {
            if (index == items.size()) return fail(invalid_length(index, expected()));
            TRY(Codec<T>::from_value(items[index], out[index]));
        }
        if (items.size() > Size) return fail(too_many_elements(items.size()));
        return {};
    }

    static Result<void> read(Reader& reader, std::array<T, Size>& out) {
        TRY(reader.begin_array(expected()));
        for (std::size_t index = 0; index < Size; ++index) {
            if (!TRY(reader.next_element())) return reader.refuse(invalid_length(index, expected()));
            TRY(Codec<T>::read(reader, out[index]));
        }
        return reader.end_array();
    }
};

template <class T, class Order>
struct Codec<std::map<std::string, T, Order>> {
    using Map = std::map<std::string, T, Order>;
    // With the colour and the three links of the tree's node.
    static constexpr std::size_t entry_bytes = sizeof(typename Map::value_type) + (4 * sizeof(void*));

    static Result<void> from_value(const Value& value, Map& out) {
        if (!value.is_object()) return fail(invalid_type(value, "a map"));
        out.clear();
        for (const Member& member : value.members()) {
            TRY(Codec<T>::from_value(member.value, out.try_emplace(out.end(), member.key)->second));
        }
        return {};
    }

    static Result<void> read(Reader& reader, Map& out) {
        TRY(reader.begin_object());
        out.clear();
        while (const auto key = TRY(reader.next_key())) {
            TRY(reader.spend(entry_bytes));
            // A key given again starts afresh, so that nothing of the earlier record shows through.
            const auto entry = out.insert_or_assign(out.end(), std::string(*key), T{});
            TRY(Codec<T>::read(reader, entry->second));
        }
        return {};
    }

    static Value to_value(const Map& in) {
        std::vector<Member> members;
        members.reserve(in.size());
        for (const auto& [key, item] : in) members.emplace_back(key, Codec<T>::to_value(item));
        return Object(std::move(members));
    }

    static void write(Writer& writer, const Map& in) {
        writer.begin_object();
        for (const auto& [key, item] : in) {
            writer.key(key);
            Codec<T>::write(writer, item);
        }
        writer.end_object();
    }
};

// The place among `names` of a name given as a string, or as an object's one key with the value null.
Result<std::size_t> variant_from_value(const Value& value, std::span<const std::string_view> names);
Result<std::size_t> read_variant(Reader& reader, std::span<const std::string_view> names);

}  // namespace quenro::json
