/*
 * Holds the codecs that need no template, and the lookup of variant names. Values already parsed
 * go through `from_value`, which fails with a bare message; input still being read goes through a
 * Reader, whose `refuse` gets the same message. Flags and floating-point numbers have no `read`
 * here, as `ScalarCodec` makes a value first and calls `from_value`.
 */
#include "json/codec.h"

#include <algorithm>
#include <cmath>

namespace quenro::json {
namespace {

// An integer is rounded once, not by way of a double.
float nearest_float(const Value& number) {
    // Going by way of a double could round twice: 2^60 + 2^36 + 1 should become 2^60 + 2^37, but a
    // double drops the final 1, and the tie that is left rounds down to 2^60.
    if (const auto natural = number.as_u64()) return static_cast<float>(*natural);
    if (const auto negative = number.as_i64()) return static_cast<float>(*negative);
    return static_cast<float>(number.f64_or());
}

Result<std::size_t> find_variant(std::string_view name, std::span<const std::string_view> names) {
    const auto found = std::ranges::find(names, name);
    if (found == names.end()) return fail(unknown_variant(name, names));
    return static_cast<std::size_t>(found - names.begin());
}

Result<std::size_t> find_variant(const Reader& reader, std::string_view name, std::span<const std::string_view> names) {
    auto place = find_variant(name, names);
    if (!place) return reader.refuse(place.error().message);
    return place;
}

}  // namespace

Result<void> Codec<bool>::from_value(const Value& value, bool& out) {
    if (!value.is_bool()) return fail(invalid_type(value, expected));
    out = value.bool_or();
    return {};
}

Result<void> Codec<float>::from_value(const Value& value, float& out) {
    if (!value.is_number()) return fail(invalid_type(value, expected));
    out = nearest_float(value);
    // 1e39 fits a double but not a float, so it ends here, with `out` already overwritten.
    if (std::isinf(out)) return fail(std::string(number_out_of_range));
    return {};
}

Result<void> Codec<double>::from_value(const Value& value, double& out) {
    if (!value.is_number()) return fail(invalid_type(value, expected));
    out = value.f64_or();
    return {};
}

Result<void> Codec<std::string>::from_value(const Value& value, std::string& out) {
    const auto text = value.as_string();
    if (!text) return fail(invalid_type(value, "a string"));
    out = *text;
    return {};
}

Result<void> Codec<std::string>::read(Reader& reader, std::string& out) {
    out = TRY(reader.read_string());
    return {};
}

Result<void> Codec<Value>::from_value(const Value& value, Value& out) {
    out = value;
    return {};
}

Result<void> Codec<Value>::read(Reader& reader, Value& out) {
    out = TRY(reader.read_value());
    return {};
}

Result<std::size_t> variant_from_value(const Value& value, std::span<const std::string_view> names) {
    if (const auto name = value.as_string()) return find_variant(*name, names);
    if (!value.is_object()) return fail(invalid_type(value, "string or map"));
    // Also guards the `begin()` below, which an empty object couldn't satisfy.
    if (value.members().size() != 1) return fail(invalid_value(value, "map with a single key"));

    const auto& [name, content] = *value.members().begin();
    const std::size_t place = TRY(find_variant(name, names));
    if (!content.is_null()) return fail(invalid_type(content, "unit"));
    return place;
}

// Accepts the same two forms as `variant_from_value`, "name" or {"name": null}, and looks the name
// up before checking the content, so an unknown name is reported first.
Result<std::size_t> read_variant(Reader& reader, std::span<const std::string_view> names) {
    const Type type = TRY(reader.peek());
    if (type == Type::String) return find_variant(reader, TRY(reader.read_string()), names);
    if (type != Type::Object) return reader.malformed(expected_value);

    TRY(reader.begin_object());
    const auto name = TRY(reader.next_key());
    if (!name) return reader.refuse(expected_value);
    const std::size_t place = TRY(find_variant(reader, *name, names));

    if (TRY(reader.peek()) != Type::Null) return reader.refuse_type("unit");
    TRY(reader.skip_value());
    // Refuses a second key; finding none also ends the object, just as it does for the map codec.
    if (TRY(reader.next_key())) return reader.refuse(expected_value);
    return place;
}

}  // namespace quenro::json
