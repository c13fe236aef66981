#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/settings.h"
#include "json/value.h"
#include "net/headers.h"

namespace quenro::accounts {

// `path` at the server's public address; nothing when it wasn't given one.
std::optional<std::string> public_page(const Settings& settings, std::string_view path);

// Where a mailed link may lead: the `public_page`, or else the page that the form was on, provided that it is on this
// machine. The request's `host` header proves nothing, since a stranger can ask for a mail to be sent to a victim.
std::optional<std::string> mailed_link_base(const Settings& settings, std::string_view path, const Headers& headers,
                                            const json::Value& body);

}  // namespace quenro::accounts
