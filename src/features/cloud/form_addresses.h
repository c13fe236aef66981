#pragma once

// A document names the server that its forms post to, so one that moves to another server has to be told.

#include <string>
#include <string_view>

#include "base/text.h"

namespace quenro::cloud {

// How every form address of the server at `base_url` begins.
inline std::string forms_prefix(std::string_view base_url) {
    return std::string(base_url) + "/api/form/";
}

inline std::string rewrite_form_addresses(std::string_view body, std::string_view from_url, std::string_view to_url) {
    return replace_all(body, forms_prefix(from_url), forms_prefix(to_url));
}

}  // namespace quenro::cloud
