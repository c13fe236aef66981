#pragma once

// Who is asking, and at which address. A proxy says so in the `x-forwarded-*` headers, which the front door
// has passed through `vouch_for_forwarded_headers` before a handler sees them.

#include <string>
#include <string_view>

#include "app/settings.h"
#include "json/value.h"
#include "net/request.h"

namespace quenro {

// Whether a peer can be our proxy: on loopback, outside host mode on a private network, or named in QUENRO_PROXIES.
bool is_our_proxy(const Settings& settings, std::string_view peer);

// Believes those headers only from a peer that can be our proxy. For any other peer they are replaced by its own
// address, and so is a missing `x-forwarded-for` of a peer off loopback: the peer is then the client. Of
// `x-forwarded-for` it keeps the one address that our proxy vouches for: the right-most, which it wrote, or, past the
// addresses of the proxies named in QUENRO_PROXIES, the one before them.
void vouch_for_forwarded_headers(const Settings& settings, Request& request);

// Whether a program of this computer sent the request itself: from a loopback address, with no proxy between. Only
// the connection tells, never a header that the client wrote.
bool comes_from_this_computer(const Headers& headers);

// "local" for a client that `comes_from_this_computer`.
std::string client_address(const Headers& headers);
// The client as every limit counts it: one machine for all of loopback, an IPv6 network by its /64.
std::string client_key(const Headers& headers);

// The host, with its port if any, that the client asked for.
std::string_view requested_host(const Headers& headers);
// The same behind its scheme: "https://example.com".
std::string requested_origin(const Headers& headers);

// Whether a browser says that a page of another origin than the requested one made the request. A request that the
// browser's user asked for, or one from a program, names none.
bool comes_from_another_origin(const Headers& headers);
inline constexpr std::string_view only_own_pages =
    "Only this server's own pages can do that, not a page of another site.";

// Whether that is the hosted service's own.
bool is_official_host(std::string_view host);

// The body's `base` up to its query, provided that it is a web address on the requested host; else empty.
std::string external_base_url(const Headers& headers, const json::Value& body);

}  // namespace quenro
