#pragma once

// What several pages of the marketing site are made of.

#include <string_view>

#include "gallery/sections/content.h"
#include "model/builder.h"

namespace quenro::gallery::marketing {

// An address that begins with "~/" is on the server that hosts Quenro, not within the site. Publishing resolves it.
inline constexpr std::string_view editor_href = "~/app";
inline constexpr std::string_view sign_up_href = "~/app?signup";

inline constexpr Link help_link{.label = "Questions? Read the help", .href = "/help"};

// A level 3 heading, heavier than those of the starters.
NodeBuilder add_title(NodeBuilder card, std::string_view name, std::string_view text, float size);

// The running text of a card.
NodeBuilder add_words(NodeBuilder card, std::string_view name, std::string_view text);

// A primary button that leads somewhere.
NodeBuilder add_link_button(NodeBuilder parent, std::string_view name, const Link& link);

// Adds the tinted band that ends a page, and returns the column that takes its buttons.
NodeBuilder add_closing_band(NodeBuilder root);

}  // namespace quenro::gallery::marketing
