#pragma once

#include <string>
#include <string_view>

namespace quenro {

// Lower-case ASCII words joined by "-": "navLink" gives "nav-link". Empty when the text has no ASCII letter or digit.
std::string slugify(std::string_view text);

// An identifier in upper camel case: "Hero section" gives "HeroSection", "3 columns" gives "Part3Columns".
std::string component_name(std::string_view text);

}  // namespace quenro
