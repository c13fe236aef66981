#pragma once

// Rows read into records through the records' tables of keys, in which each key names a column. Columns that a
// record has no key for are skipped; a column missing from the row leaves the member's initial value.
//
//     struct Visit { int64_t id = 0; std::string page; };
//     template <> inline constexpr auto json::json_form<Visit> = json::record("Visit",
//         json::key("id", &Visit::id), json::key("page", &Visit::page));
//
//     const auto visits = records_of<Visit>(query_rows(db, "SELECT id, page FROM visits"));
//
// A column holds what its field does: INTEGER for numbers (and for flags of 0 or 1, kept as numbers), TEXT for
// strings and enums. What else a row holds, as one written by another program might, fails to read.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/log.h"
#include "db/db.h"
#include "json/form.h"

namespace quenro {

template <class T>
DbResult<T> record_of(const json::Value& row) {
    auto record = json::from_value<T>(row);
    if (!record) return std::unexpected(DbError{{"a row can't be read: " + record.error().message}});
    return std::move(*record);
}

// The same for `select_row`, whose null is no row.
template <class T>
DbResult<std::optional<T>> record_if_any(const json::Value& row) {
    if (row.is_null()) return std::nullopt;
    return TRY(record_of<T>(row));
}

// The same for `query_row`, where a failure counts as finding nothing. It is logged.
template <class T>
std::optional<T> record_or_nothing(const json::Value& row) {
    auto record = record_if_any<T>(row);
    if (record) return std::move(*record);
    log_failure("couldn't read the database: {}", record.error().message);
    return std::nullopt;
}

// A row that can't be read is logged and left out, like a failed read of `query_rows`.
template <class T>
std::vector<T> records_of(const json::Array& rows) {
    std::vector<T> records;
    records.reserve(rows.size());
    for (const auto& row : rows) {
        auto record = record_of<T>(row);
        if (record) {
            records.push_back(std::move(*record));
        } else {
            log_failure("couldn't read the database: {}", record.error().message);
        }
    }
    return records;
}

// An enum's name in its form, as a column holds it.
template <class Enum>
    requires std::is_enum_v<Enum>
std::string_view enum_name(Enum value) {
    return json::json_form<Enum>[std::to_underlying(value)];
}

// The enum that a name stands for, if any.
template <class Enum>
    requires std::is_enum_v<Enum>
std::optional<Enum> enum_named(std::string_view name) {
    const auto& names = json::json_form<Enum>;
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (names[index] == name) return static_cast<Enum>(index);
    }
    return std::nullopt;
}

// A name of `Enum` as a column holds it. A row that another version wrote may hold a name that this one doesn't know,
// such as a status that it adds: that is kept as it stands, and equals none of ours.
template <class Enum>
    requires std::is_enum_v<Enum>
struct StoredName {
    StoredName() = default;
    // Implicit, so that a record's default can be written as the enum.
    StoredName(Enum value) : text(enum_name(value)) {}

    // Nothing for a name that this version doesn't know.
    std::optional<Enum> known() const { return enum_named<Enum>(text); }

    friend bool operator==(const StoredName& stored, Enum value) { return stored.text == enum_name(value); }

    std::string text;
};

}  // namespace quenro

namespace quenro::json {

template <class Enum>
struct Codec<StoredName<Enum>> {
    static Result<void> from_value(const Value& value, StoredName<Enum>& out) {
        return Codec<std::string>::from_value(value, out.text);
    }
    static Result<void> read(Reader& reader, StoredName<Enum>& out) {
        return Codec<std::string>::read(reader, out.text);
    }
    static Value to_value(const StoredName<Enum>& in) { return in.text; }
    static void write(Writer& writer, const StoredName<Enum>& in) { writer.string(in.text); }
};

}  // namespace quenro::json
