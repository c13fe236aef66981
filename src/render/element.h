#pragma once

// Which element a node becomes: the decisions that the HTML writer, the JSX writer and the stylesheet share.

#include <string>
#include <string_view>

#include "model/node.h"

namespace quenro {

// What an embedded video player may do.
inline constexpr std::string_view player_permissions =
    "accelerometer; autoplay; clipboard-write; encrypted-media; gyroscope; picture-in-picture; fullscreen";

// A box gets a landmark's tag when its name says so ("Navbar", "Hero section"), or "form" when it is one.
std::string_view element_tag(const Node& node);

// The id of the node that this one is a copy of, else its own.
const std::string& original_id(const Node& node);

// "buy-now-n5": the one link between an element and its style rules, shared by a node and its copies. Not escaped.
std::string node_class(const Node& node);

// The name under which an input's value is sent.
std::string input_field_name(const Node& node);

// Whether an input is tall enough to take several lines.
bool is_text_area(const Node& input);

// Whether an image has no picture to show yet.
bool is_placeholder(const Node& image);

// Whether a form is sent to an address of the designer's own, as a query, and not posted to the site's inbox.
bool is_query_form(const Node& form);

}  // namespace quenro
