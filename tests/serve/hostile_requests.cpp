#include "hostile_requests.h"

#include <limits>

#include "base/text.h"
#include "json/json.h"
#include "net/url.h"

namespace quenro {
namespace {

using json::Array;
using json::Object;
using namespace std::string_literals;

const std::string long_text(5000, 'a');
// For SQL and its search, headers, format strings and C strings.
const auto injection = "' OR \"1\"*;--%_\r\nx: {0}%s\0ß"s;

// Percent-encoded, for paths and queries.
const std::string hostile_texts[] = {
    "1",
    "-1",
    "9223372036854775807",
    "99999999999999999999",
    "%ff%",
    "..%2f..%2f..%2fvera%2fdata.db",
    "..%2fquenro.db",
    percent_encode_unreserved(injection),
    long_text,
};

const json::Value hostile_values[] = {
    nullptr,
    true,
    2,
    std::numeric_limits<int64_t>::min(),
    std::numeric_limits<int64_t>::max(),
    1e308,
    "",
    "../../vera/sites/shop",
    injection,
    long_text,
    Array{Array{}, Object{}},
};

const std::string hostile_bodies[] = {
    "",
    R"({"a": )",
    "{\"name\": \"\xff\xc0\"}",
    R"({"name": "\ud800", "t": 1e999})",
    std::string(100'000, '['),
    "%=%ff&=&\0=%00"s,
};

const std::string odd_header = "\xff\"{}%00, ;=";
const Headers hostile_headers[] = {
    {{"content-type", "text/plain"}},
    {{"content-type", "image/png"}, {"range", "bytes=9223372036854775807-"}, {"if-none-match", odd_header}},
    {{"x-forwarded-host", odd_header}, {"x-forwarded-proto", odd_header}, {"referer", "http" + odd_header}},
    {{"host", "[" + long_text}, {"x-forwarded-prefix", long_text}},
};

std::string aimed_at(std::string_view text, const Target& target) {
    return replace_all(replace_all(text, "$site", target.site), "$address", target.address);
}

std::string parameter_value(std::string_view before, std::string_view parameter, const Target& target) {
    if (parameter == "{site}" || before == "projects") return target.site;
    if (before == "users") return std::to_string(target.owner.id);
    if (parameter == "{domain}") return target.domain;
    // The first member of staff is the owner, whom nobody can remove.
    return parameter == "{sid}" ? "2" : "1";
}

// A path, and the places of its parameters.
struct Segments {
    std::vector<std::string> texts;
    std::vector<size_t> parameters;
};

Segments path_segments(const RouteSample& sample, const Target& target) {
    Segments path;
    for (const auto segment : split(split_first(sample.route, " ")->after, "/")) {
        const bool is_parameter = segment.starts_with('{');
        if (is_parameter) path.parameters.push_back(path.texts.size());
        path.texts.push_back(is_parameter ? parameter_value(path.texts.back(), segment, target) : std::string(segment));
    }
    return path;
}

std::string target_of(const std::vector<std::string>& segments, std::string_view query) {
    return join(segments, "/") + (query.empty() ? "" : "?") + std::string(query);
}

std::vector<std::string> hostile_targets(const RouteSample& sample, const Target& target) {
    const auto path = path_segments(sample, target);
    std::vector<std::string> targets;
    for (const auto& text : hostile_texts) {
        for (const auto place : path.parameters) {
            auto segments = path.texts;
            segments[place] = text;
            targets.push_back(target_of(segments, sample.query));
        }
        for (const auto& [key, value] : form_urldecode(sample.query)) {
            targets.push_back(target_of(path.texts, fmt::format("{}&{}={}", sample.query, key, text)));
        }
    }
    return targets;
}

// Adds the text of `whole` with `part`, and then each value inside `part`, replaced in turn.
void add_variants(std::vector<std::string>& bodies, const json::Value& whole, json::Value& part) {
    auto original = std::move(part);
    for (const auto& value : hostile_values) {
        part = value;
        bodies.push_back(json::write(whole));
    }
    part = std::move(original);

    for (const auto& member : part.members()) add_variants(bodies, whole, *part.find(member.key));
    if (auto* items = part.as_array()) {
        for (auto& item : *items) add_variants(bodies, whole, item);
    }
}

}  // namespace

TestRequest sample_request(const RouteSample& sample, const Target& target) {
    const bool is_form = !sample.body.empty() && !sample.body.starts_with('{');
    return {
        .method = std::string(before_any(sample.route, " ")),
        .target = target_of(path_segments(sample, target).texts, sample.query),
        .headers = {{"host", "localhost"},
                    {"content-type", is_form ? "application/x-www-form-urlencoded" : "application/json"}},
        .body = aimed_at(sample.body, target),
    };
}

std::vector<TestRequest> hostile_requests(const RouteSample& sample, const Target& target) {
    const auto sound = sample_request(sample, target);
    std::vector<std::string> bodies;
    if (sound.method != "GET") bodies.assign(std::begin(hostile_bodies), std::end(hostile_bodies));
    if (auto body = json::parse(sound.body)) add_variants(bodies, *body, *body);

    std::vector<TestRequest> requests;
    for (auto& body : bodies) requests.emplace_back(sound).body = std::move(body);
    for (auto& path : hostile_targets(sample, target)) requests.emplace_back(sound).target = std::move(path);
    for (const auto& headers : hostile_headers) {
        auto& request = requests.emplace_back(sound);
        for (const auto& [name, value] : headers) request.headers.set(name, value);
    }
    return requests;
}

}  // namespace quenro
