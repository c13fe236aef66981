#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"

namespace quenro {

// Names and values in order, duplicates kept.
using TextPairs = std::vector<std::pair<std::string, std::string>>;

// An absolute URL with a host, of any scheme.
struct Url {
    std::string scheme;                   // In lower case.
    std::string user;                     // Decoded.
    std::optional<std::string> password;  // Decoded.
    std::string host;                     // ASCII in lower case; an IPv6 address keeps its brackets.
    std::optional<uint16_t> port;         // Only when the URL states one.
    std::string path = "/";               // Still encoded, with "." and ".." segments resolved.
    std::string query;                    // Still encoded, without the "?".
    std::string fragment;                 // Still encoded, without the "#".

    // The stated port, else 80 for http and 443 for https, else 0.
    uint16_t effective_port() const;
    // Written out again, password included.
    std::string text() const;
};

// The error never repeats the text, which may hold a password.
Result<Url> parse_url(std::string_view text);

// A domain name as DNS knows it, by IDNA: "Bücher.example" gives "xn--bcher-kva.example". Nothing for a text that
// isn't a domain name: labels of letters, digits, "_" and inner hyphens, of at most 63 bytes and 253 in all.
std::optional<std::string> domain_to_ascii(std::string_view domain);

// Keeps ASCII letters, digits and "-._~"; every other byte becomes "%XX".
std::string percent_encode_unreserved(std::string_view text);
// Keeps the characters "!" to "~", and so whatever is encoded already; every other byte becomes "%XX".
std::string percent_encode_invisible(std::string_view text);
// Decodes once. A "%" without two hexadecimal digits stays. The result may be any bytes.
std::string percent_decode(std::string_view text);

// "key=value&key=value", each side through `percent_encode_unreserved`.
std::string form_urlencode(const TextPairs& pairs);
// Reads a query or a form body as browsers write it: "+" is a space, a pair without "=" has an empty value, and bytes
// that aren't UTF-8 become U+FFFD.
TextPairs form_urldecode(std::string_view text);

}  // namespace quenro
