#pragma once

// A site's stored files. A node's `src`, an exhibit's `image` or `media`, a table value or the share picture refers
// to one as "asset:" + its name.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "model/page.h"
#include "site/site.h"

namespace quenro {

inline constexpr std::string_view asset_scheme = "asset:";

std::string asset_reference(std::string_view name);

// The name in an asset reference; none for any other text.
std::optional<std::string_view> asset_name(std::string_view reference);

// The stored data URL, or the empty text for an unknown name.
std::string_view asset_value(const Site& site, std::string_view name);

// Every name that the site refers to, stored or not.
std::set<std::string, std::less<>> collect_asset_names(const Site& site);

// Replaces each asset reference in the page's nodes by what `address_of` gives for its name.
void map_asset_refs(Page& page, const std::function<std::string(std::string_view name)>& address_of);

}  // namespace quenro
