#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/page.h"
#include "render/links.h"

namespace quenro {

// Whether every element names its node in a data-qel attribute, by which an editor finds it.
enum class Mark : std::uint8_t { Off, On };

// Appends the node `id` of a repaired page and all below it as elements, indented by two spaces per `depth`.
// An unknown id writes nothing.
void write_node_html(const Page& page, std::string_view id, Mark mark, Links links, std::size_t depth,
                     std::string& out);

// The elements of the whole page, without a document around them.
std::string body_html(const Page& page, Mark mark, Links links);
std::string body_html_plain(const Page& page, Mark mark);

}  // namespace quenro
