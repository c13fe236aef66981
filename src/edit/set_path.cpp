/*
 * Edits one field of a site or page through its JSON form. Both setters go through set_by_path,
 * which writes the document out, follows the prefix, lets set_member change the field, and reads
 * the result back. The conversion in coerce_value is driven by the type of the value already
 * there, so the old value has to be looked up before the new one is stored.
 */
#include "edit/set_path.h"

#include <cmath>
#include <span>
#include <vector>

#include <fmt/format.h>

#include "base/number.h"
#include "base/text.h"
#include "json/reader.h"
#include "json/writer.h"
#include "model/model_json.h"
#include "site/site_json.h"

namespace quenro::edit {
namespace {

// The JSON form leaves these records, or maps inside them, out while they are empty.
constexpr std::string_view open_records[] = {"i18n", "hover", "phone", "tokens", "tablet", "assets"};

// Strips the suffix as often as it occurs, so "12pxpx" also gives "12".
std::string_view without_px(std::string_view text) {
    while (const auto rest = strip_suffix(text, "px")) text = *rest;
    return text;
}

json::Value number_from(std::string_view text) {
    const auto digits = without_px(trim(text));
    // A cleared form field, or a lone "px", counts as zero.
    if (digits.empty()) return 0;

    const auto number = parse_double(digits);
    // JSON has no infinity or NaN, so these stay text, as does a word such as "auto". The
    // document's reader then decides whether text is acceptable there.
    return number && std::isfinite(*number) ? json::Value(*number) : json::Value(text);
}

// CSS shorthand for top, right, bottom and left.
json::Value sides_from(std::string_view text) {
    const std::string spaced = replace_all(text, ",", " ");
    std::vector<double> given;
    for (const auto piece : split(spaced, " ")) {
        // Pieces that aren't numbers are skipped and don't count: "8 auto 16" is read as two
        // values and gives 8, 16, 8, 16.
        if (const auto number = parse_double(without_px(piece))) given.push_back(*number);
    }

    switch (given.size()) {
        case 1: return json::Array{given[0], given[0], given[0], given[0]};
        case 2: return json::Array{given[0], given[1], given[0], given[1]};
        case 3: return json::Array{given[0], given[1], given[2], given[1]};
        case 4: return given;
        // No numbers at all, or more than four, reset all sides to zero.
        default: return json::Array{0.0, 0.0, 0.0, 0.0};
    }
}

// Changes `top` in place and may have added empty records by the time it fails, so it must work on
// a scratch value, as set_by_path gives it.
Result<void> set_member(json::Value& top, std::string_view path, const json::Value& value, Keys refused) {
    const auto segments = split(path, ".");
    if (is_one_of(segments.front(), refused)) return fail("can't set " + json::quote(path));
    // Under an open record each segment can add a level of nesting, so the length of the path is
    // bounded before anything is created.
    if (segments.size() > json::max_depth) return fail(fmt::format("{}: recursion limit exceeded", path));

    const auto object_in = [&](json::Value& holder) -> Result<json::Object*> {
        if (!holder.is_object()) return fail(fmt::format("{}: not an object", path));
        return holder.as_object();
    };

    json::Object* record = TRY(object_in(top));
    for (const auto segment : std::span(segments).first(segments.size() - 1)) {
        if (!record->contains(segment)) {
            // The test looks at the first segment, not the current one. With "phone.a.b" both
            // "phone" and "a" are created if absent, whereas "style.a.b" fails when "style" has no
            // "a".
            if (!is_one_of(segments.front(), open_records)) return fail(fmt::format("no field {}", path));
            record->set(segment, json::Object{});
        }
        record = TRY(object_in(*record->find(segment)));
    }

    if (value.is_null()) {
        record->erase(segments.back());
    } else {
        json::Value& member = (*record)[segments.back()];
        member = coerce_value(member, value);
    }
    return {};
}

template <class Document>
struct JsonForm {
    // The pair of conversions lets one template serve both kinds of document.
    json::Value (*write)(const Document&);
    Result<Document> (*read)(const json::Value&);
};

constexpr JsonForm<Site> site_form{.write = site_to_value, .read = site_from_value};
constexpr JsonForm<Page> page_form{.write = page_to_value, .read = page_from_value};

template <class Document>
Result<void> set_by_path(Document& document, JsonForm<Document> form, Keys prefix, std::string_view path,
                         const json::Value& value, Keys refused) {
    json::Value edited = form.write(document);
    json::Value* start = &edited;
    // The prefix must exist already: unlike the path, it never creates a record.
    for (const auto key : prefix) {
        start = start->find(key);
        if (!start) return fail(fmt::format("no {}", key));
    }

    TRY(set_member(*start, path, value, refused));
    // The document is assigned only after the edited form has been read successfully. Every
    // earlier failure returns with just the scratch value changed.
    document = TRY(in_context(path, form.read(edited)));
    return {};
}

}  // namespace

Result<void> set_site_path(Site& site, std::string_view path, const json::Value& value, Keys refused) {
    return set_by_path(site, site_form, {}, path, value, refused);
}

Result<void> set_page_path(Page& page, Keys prefix, std::string_view path, const json::Value& value, Keys refused) {
    return set_by_path(page, page_form, prefix, path, value, refused);
}

json::Value coerce_value(const json::Value& old_value, const json::Value& new_value) {
    if (const auto text = new_value.as_string()) {
        // Any other text, "off" and "yes" included, turns the flag off.
        if (old_value.is_bool()) return is_one_of(*text, {"1", "on", "true"});
        if (old_value.is_number()) return number_from(*text);
        if (old_value.is_array()) return sides_from(*text);
    }
    return new_value;
}

}  // namespace quenro::edit
