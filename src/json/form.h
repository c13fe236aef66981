#pragma once

// A record states its JSON form once, as a table of keys; both readers and all the writers walk that table.
//
//     struct NewUser {
//         std::string name;
//         bool admin = false;               // a missing key leaves the member's initial value
//         std::optional<std::string> mail;  // may also be given as null
//
//         static constexpr auto json_form = json::record("NewUser",
//             json::key("name", &NewUser::name, json::required),
//             json::key("admin", &NewUser::admin),
//             json::key("mail", &NewUser::mail, json::omit_default));
//     };
//
//     const json::Value body = TRY(json::parse(text));            // fails for the syntax
//     const NewUser user = TRY(json::from_value<NewUser>(body));  // fails for the shape
//
// A record is read from an object, whose unknown keys are skipped, or from an array of its fields in table order.
// Fields may be flags, numbers, strings, values, enums and records with a form, and optionals, vectors, arrays and
// string-keyed maps of those. No JSON type is converted into another.

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/result.h"
#include "json/codec.h"
#include "json/json.h"  // IWYU pragma: export
#include "json/messages.h"

namespace quenro::json {

// The form of a type that should not know about JSON is given by specialising this instead.
// An enum's form is the array of its names, in the order of its enumerators.
template <class T>
inline constexpr auto json_form = T::json_form;

enum class Rule : std::uint8_t { None, OmitDefault, Required };

// The key is not written while its field equals a new one of its type: empty, zero, false or a default record.
inline constexpr std::integral_constant<Rule, Rule::OmitDefault> omit_default;
// Reading fails without the key.
inline constexpr std::integral_constant<Rule, Rule::Required> required;

template <class Record, class Field, Rule KeyRule>
struct Key {
    static constexpr Rule rule = KeyRule;

    std::string_view name;
    Field Record::* field;

    Result<void> from_value(const Value& value, Record& out) const {
        return Codec<Field>::from_value(value, out.*field);
    }
    Result<void> read(Reader& reader, Record& out) const { return Codec<Field>::read(reader, out.*field); }

    void add_member(std::vector<Member>& members, const Record& in) const {
        if (!is_omitted(in)) members.emplace_back(name, Codec<Field>::to_value(in.*field));
    }

    void write(Writer& writer, const Record& in) const {
        if (is_omitted(in)) return;
        writer.plain_key(name);
        Codec<Field>::write(writer, in.*field);
    }

    bool is_omitted(const Record& in) const {
        if constexpr (rule == Rule::OmitDefault) return in.*field == Field{};
        return false;
    }
};

template <class Record, class Field, Rule KeyRule = Rule::None>
constexpr auto key(std::string_view name, Field Record::* field, std::integral_constant<Rule, KeyRule> /*rule*/ = {}) {
    return Key<Record, Field, KeyRule>{.name = name, .field = field};
}

template <class... Keys>
struct Form {
    static constexpr std::size_t size = sizeof...(Keys);
    static constexpr std::array<Rule, size> rules = {Keys::rule...};

    std::string_view record_name;
    std::array<std::string_view, size> names;
    std::tuple<Keys...> keys;
    // The places in the table in byte order of the names, the order in which an object holds its members.
    std::array<std::size_t, size> by_name{};

    // The key's place in the table, or `size` for an unknown key.
    constexpr std::size_t field_index(std::string_view name) const {
        return static_cast<std::size_t>(std::ranges::find(names, name) - names.begin());
    }

    // The same, looking first from `likely` on: text written from a table has its keys in the table's order.
    constexpr std::size_t field_index_from_likely(std::size_t likely, std::string_view name) const {
        for (std::size_t index = likely; index < size; ++index) {
            if (names[index] == name) return index;
        }
        return field_index(name);
    }

    // The same for names that come in byte order, looking on from `next` in `by_name` and moving it past the name.
    constexpr std::size_t field_index_from(std::size_t& next, std::string_view name) const {
        for (; next < size; ++next) {
            const std::size_t index = by_name[next];
            const int order = compare_keys(names[index], name);
            if (order == 0) {
                ++next;
                return index;
            }
            if (order > 0) break;
        }
        return size;
    }

    void for_each_key(auto action) const {
        std::apply([&](const Keys&... each) { (action(each), ...); }, keys);
    }

    // Stops at the key, so that only one action is made and returned.
    Result<void> with_key(std::size_t index, auto action) const {
        return [&]<std::size_t... Places>(std::index_sequence<Places...>) {
            Result<void> result;
            (void)((Places == index && (result = action(std::get<Places>(keys)), true)) || ...);
            return result;
        }(std::index_sequence_for<Keys...>{});
    }
};

// Whether a key can be written between quote marks as it is.
constexpr bool is_plain_key(std::string_view name) {
    return std::ranges::all_of(
        name, [](char letter) { return letter > ' ' && letter < 0x7f && letter != '"' && letter != '\\'; });
}

// `name` appears in failures: "invalid type: null, expected struct Layout".
// Keys are plain ASCII, which the writer puts down without looking for what to escape.
template <class... Keys>
constexpr Form<Keys...> record(std::string_view name, Keys... keys) {
    if (!(is_plain_key(keys.name) && ...)) throw "a key that would need escaping";
    Form<Keys...> form{.record_name = name, .names = {keys.name...}, .keys = {keys...}};
    std::iota(form.by_name.begin(), form.by_name.end(), std::size_t{0});
    std::ranges::sort(form.by_name, {}, [&](std::size_t index) { return form.names[index]; });
    return form;
}

// Records. Every other type has a specialisation.
template <class T>
struct Codec {
    static Result<void> from_value(const Value& value, T& out) {
        if (value.is_object()) return from_members(value.members(), out);
        if (value.is_array()) return from_elements(value.items(), out);
        return fail(invalid_type(value, expected()));
    }

    static Result<void> read(Reader& reader, T& out) {
        const Type type = TRY(reader.peek());
        if (type == Type::Object) return read_members(reader, out);
        if (type == Type::Array) return read_elements(reader, out);
        return reader.refuse_type(expected());
    }

    // The object form alone.
    static Result<void> read_object(Reader& reader, T& out) {
        if (TRY(reader.peek()) != Type::Object) return reader.refuse_type(expected());
        return read_members(reader, out);
    }

    static Value to_value(const T& in) {
        std::vector<Member> members;
        members.reserve(form.size);
        form.for_each_key([&](const auto& each) { each.add_member(members, in); });
        return Object(std::move(members));
    }

    static void write(Writer& writer, const T& in) {
        writer.begin_object();
        form.for_each_key([&](const auto& each) { each.write(writer, in); });
        writer.end_object();
    }

private:
    static constexpr const auto& form = json_form<T>;
    using Given = std::bitset<form.size>;

    static std::string expected() { return "struct " + std::string(form.record_name); }

    // The first required key that was not given.
    static std::optional<std::string_view> first_missing(const Given& given) {
        for (std::size_t index = 0; index < form.size; ++index) {
            if (form.rules[index] == Rule::Required && !given[index]) return form.names[index];
        }
        return std::nullopt;
    }

    static Result<void> field_from_value(std::size_t index, const Value& value, T& out, Given& given) {
        given.set(index);
        return form.with_key(index, [&](const auto& each) { return each.from_value(value, out); });
    }

    // The members and the table's names are both in byte order, so one walk along both pairs them.
    static Result<void> from_members(const Object& members, T& out) {
        Given given;
        std::size_t next = 0;
        for (const Member& member : members) {
            const std::size_t index = form.field_index_from(next, member.key);
            if (index < form.size) TRY(field_from_value(index, member.value, out, given));
        }
        if (const auto missing = first_missing(given)) return fail(missing_field(*missing));
        return {};
    }

    static Result<void> from_elements(const Array& items, T& out) {
        Given given;
        for (std::size_t index = 0; index < items.size(); ++index) {
            if (index == form.size) return fail(too_many_elements(items.size()));
            TRY(field_from_value(index, items[index], out, given));
        }
        if (const auto missing = first_missing(given)) return fail(missing_field(*missing));
        return {};
    }

    static Result<void> read_field(std::size_t index, Reader& reader, T& out, Given& given) {
        if (given[index]) return reader.refuse(duplicate_field(form.names[index]));
        given.set(index);
        return form.with_key(index, [&](const auto& each) { return each.read(reader, out); });
    }

    static Result<void> read_members(Reader& reader, T& out) {
        Given given;
        TRY(reader.begin_object());
        std::size_t likely = 0;
        while (const auto name = TRY(reader.next_key())) {
            const std::size_t index = form.field_index_from_likely(likely, *name);
            if (index == form.size) {
                TRY(reader.skip_value());
                continue;
            }
            likely = index + 1;
            TRY(read_field(index, reader, out, given));
        }
        if (const auto missing = first_missing(given)) return reader.refuse(missing_field(*missing));
        return {};
    }

    static Result<void> read_elements(Reader& reader, T& out) {
        Given given;
        TRY(reader.begin_array());
        for (std::size_t index = 0; index < form.size && TRY(reader.next_element()); ++index) {
            TRY(read_field(index, reader, out, given));
        }
        if (given.all()) return reader.end_array();
        if (const auto missing = first_missing(given)) return reader.refuse(missing_field(*missing));
        return {};
    }
};

template <class T>
    requires std::is_enum_v<T>
struct Codec<T> {
    static Result<void> from_value(const Value& value, T& out) {
        out = static_cast<T>(TRY(variant_from_value(value, json_form<T>)));
        return {};
    }

    static Result<void> read(Reader& reader, T& out) {
        out = static_cast<T>(TRY(read_variant(reader, json_form<T>)));
        return {};
    }

    static Value to_value(T in) { return name_of(in); }
    static void write(Writer& writer, T in) { writer.string(name_of(in)); }

private:
    static std::string_view name_of(T in) { return json_form<T>[static_cast<std::size_t>(in)]; }
};

// Meets an object's members in byte order of the keys. A failure names no position.
template <class T>
Result<T> from_value(const Value& value) {
    T out{};
    TRY(Codec<T>::from_value(value, out));
    return out;
}

// Reads the reader's next value, with no tree in between. Refuses a record's key given twice.
// After a failure, `reader.met_syntax_error()` tells malformed text from a wrong shape.
template <class T>
Result<T> read(Reader& reader) {
    T out{};
    TRY(Codec<T>::read(reader, out));
    return out;
}

// The same for a record given as an object; its array form is refused like any other value.
template <class T>
Result<T> read_object(Reader& reader) {
    T out{};
    TRY(Codec<T>::read_object(reader, out));
    return out;
}

template <class T>
Value to_value(const T& in) {
    return Codec<T>::to_value(in);
}

// Unlike the text of `to_value`, this keeps the tables' order of keys and writes floats with their shortest digits.
template <class T>
std::string to_text(const T& in, Spacing spacing = Spacing::Compact) {
    Writer writer(spacing);
    Codec<T>::write(writer, in);
    return std::move(writer).take();
}

}  // namespace quenro::json
