#pragma once

// The pages of the "website" template, each of which is also a template by itself.

#include <cstdint>
#include <string_view>

#include "model/page.h"
#include "model/template_layout.h"

namespace quenro::gallery {

// Inside a website the header already shows the logo.
enum class CardLogo : std::uint8_t { Shown, Omitted };

// With `LayoutLinks::Linked` the buttons lead to "/pricing" and "/sign-in"; otherwise they lead nowhere.
Page landing_page(LayoutLinks links);
Page pricing_page(LayoutLinks links);

Page blog_page();
Page login_page(CardLogo logo);

// `path`, or no target for a page that stands alone.
constexpr std::string_view target_if_linked(LayoutLinks links, std::string_view path) {
    return links == LayoutLinks::Linked ? path : std::string_view{};
}

}  // namespace quenro::gallery
