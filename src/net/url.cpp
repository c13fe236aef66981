#include "net/url.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <memory>

#include <curl/urlapi.h>
#include <fmt/format.h>
#include <unicode/uidna.h>

#include "base/number.h"
#include "base/text.h"
#include "net/address.h"

namespace quenro {
namespace {

std::string percent_encode(std::string_view text, bool (*keeps)(char)) {
    std::string encoded;
    for (const char c : text) {
        if (keeps(c)) {
            encoded += c;
        } else {
            fmt::format_to(std::back_inserter(encoded), "%{:02X}", static_cast<unsigned char>(c));
        }
    }
    return encoded;
}

// The byte that a "%XX" at the start of `text` stands for.
std::optional<char> escaped_byte(std::string_view text) {
    if (text.size() < 3 || text[0] != '%') return std::nullopt;
    unsigned char byte = 0;
    const char* end = text.data() + 3;
    if (std::from_chars(text.data() + 1, end, byte, 16).ptr != end) return std::nullopt;
    return static_cast<char>(byte);
}

std::string decode_form_text(std::string_view text) {
    // In steps, so that each copy is freed before the next is made.
    const auto decoded = percent_decode(replace_all(text, "+", " "));
    return lossy_utf8(decoded);
}

std::optional<std::string> url_part(CURLU* url, CURLUPart which) {
    char* text = nullptr;
    if (curl_url_get(url, which, &text, 0) != CURLUE_OK) return std::nullopt;
    return std::unique_ptr<char, decltype(&curl_free)>(text, curl_free).get();
}

// Browsers end the host at a backslash and curl doesn't, so the two would disagree on where such a URL leads.
bool is_ambiguous(std::string_view text) {
    const auto halves = split_first(text, "://");
    return !halves || text.contains('\0') || before_any(trim_start(halves->after, "/"), "/?#").contains('\\');
}

}  // namespace

uint16_t Url::effective_port() const {
    if (port) return *port;
    if (scheme == "http") return 80;
    return scheme == "https" ? 443 : 0;
}

std::string Url::text() const {
    std::string text = scheme + "://";
    if (!user.empty() || password) {
        text += percent_encode_unreserved(user);
        if (password) text += ":" + percent_encode_unreserved(*password);
        text += '@';
    }
    text += host;
    if (port) text += fmt::format(":{}", *port);
    text += path;
    if (!query.empty()) text += "?" + query;
    if (!fragment.empty()) text += "#" + fragment;
    return text;
}

Result<Url> parse_url(std::string_view text) {
    if (is_ambiguous(text)) return fail("not a valid URL");
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
    const auto code = curl_url_set(parsed.get(), CURLUPART_URL, std::string(trim(text)).c_str(),
                                   CURLU_NON_SUPPORT_SCHEME | CURLU_ALLOW_SPACE);
    if (code != CURLUE_OK) return fail(fmt::format("not a valid URL ({})", curl_url_strerror(code)));
    const auto part = [&parsed](CURLUPart which) { return url_part(parsed.get(), which).value_or(""); };

    const auto given_host = part(CURLUPART_HOST);
    const auto host = is_ip_address(given_host) ? ascii_lower(given_host) : domain_to_ascii(given_host);
    if (!host) return fail("not a valid URL (no valid host)");

    const auto password = url_part(parsed.get(), CURLUPART_PASSWORD);
    return Url{
        .scheme = ascii_lower(part(CURLUPART_SCHEME)),
        .user = percent_decode(part(CURLUPART_USER)),
        .password = password ? std::optional(percent_decode(*password)) : std::nullopt,
        .host = *host,
        .port = parse_integer<uint16_t>(part(CURLUPART_PORT)),
        .path = percent_encode_invisible(part(CURLUPART_PATH)),
        .query = percent_encode_invisible(part(CURLUPART_QUERY)),
        .fragment = percent_encode_invisible(part(CURLUPART_FRAGMENT)),
    };
}

std::optional<std::string> domain_to_ascii(std::string_view domain) {
    // No text that is longer shrinks to a domain name in earnest, and the conversion takes quadratic time.
    constexpr size_t input_limit = 1024;
    if (domain.empty() || domain.size() > input_limit) return std::nullopt;

    UErrorCode status = U_ZERO_ERROR;
    const icu::LocalUIDNAPointer converter(
        uidna_openUTS46(UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ, &status));
    UIDNAInfo findings = UIDNA_INFO_INITIALIZER;
    std::array<char, 256> buffer{};
    const auto length = uidna_nameToASCII_UTF8(converter.getAlias(), domain.data(), static_cast<int>(domain.size()),
                                               buffer.data(), buffer.size(), &findings, &status);
    // Real hosts have names like "r3---sn", whatever IDNA says about hyphens in the third and fourth place.
    if (U_FAILURE(status) || (findings.errors & ~uint32_t{UIDNA_ERROR_HYPHEN_3_4}) != 0) return std::nullopt;

    std::string ascii(buffer.data(), static_cast<size_t>(length));
    const auto belongs = [](char c) { return is_ascii_alphanumeric(c) || c == '-' || c == '.' || c == '_'; };
    if (!std::ranges::all_of(ascii, belongs)) return std::nullopt;
    return ascii;
}

std::string percent_encode_unreserved(std::string_view text) {
    return percent_encode(text,
                          [](char c) { return is_ascii_alphanumeric(c) || std::string_view("-._~").contains(c); });
}

std::string percent_encode_invisible(std::string_view text) {
    return percent_encode(text, [](char c) { return c >= '!' && c <= '~'; });
}

std::string percent_decode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    // The runs between escapes are copied whole.
    for (auto percent = text.find('%'); percent != std::string_view::npos; percent = text.find('%')) {
        decoded.append(text.substr(0, percent));
        text.remove_prefix(percent);
        const auto byte = escaped_byte(text);
        decoded += byte.value_or('%');
        text.remove_prefix(byte ? 3 : 1);
    }
    decoded.append(text);
    return decoded;
}

std::string form_urlencode(const TextPairs& pairs) {
    std::string text;
    for (const auto& [name, value] : pairs) {
        if (!text.empty()) text += '&';
        text += percent_encode_unreserved(name) + "=" + percent_encode_unreserved(value);
    }
    return text;
}

TextPairs form_urldecode(std::string_view text) {
    TextPairs pairs;
    for (const auto piece : split(text, "&")) {
        if (piece.empty()) continue;
        const auto [name, value] = split_first(piece, "=").value_or(Halves{.before = piece});
        pairs.emplace_back(decode_form_text(name), decode_form_text(value));
    }
    return pairs;
}

}  // namespace quenro
