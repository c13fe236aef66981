#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quenro {

// Whether a link to a site path such as "/about" stays one, or names the page's file.
enum class Links : std::uint8_t { AsWritten, AsFiles };

// The address itself, or "#" when following it would run a script.
std::string_view harmless_address(std::string_view address);

// What a link to `address` is written as; always harmless, and "#" for an empty address.
// As files, "/" gives "index.html" and "/shop?tab=2#top" gives "shop.html?tab=2#top".
std::string page_file_link(std::string_view address, Links links);

// The address of the player for a YouTube or Vimeo page; none for any other address.
std::optional<std::string> embed_video_url(std::string_view address);

}  // namespace quenro
