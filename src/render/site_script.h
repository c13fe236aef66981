#pragma once

#include <string_view>

// The fixed browser texts that pages carry. Their sources are in render/script/; the views live as long as the program.
namespace quenro {

// What a visitor can do beyond reading: hits, filter boxes, detail views, the shop, chat and calls.
// One function expression, valid in strict mode and safe to stand between <script> and </script>.
// It ends with "})();" and a line feed.
std::string_view site_script();

// Reveals the elements marked data-anim as they are scrolled to. One statement that begins with "(" and ends with ";".
std::string_view anim_script();

// Markup for the head of a page with detail views, which hides them until the site script has chosen one.
// It ends with a line feed.
std::string_view detail_marker();

// Every version of the site script begins and ends like this inside a page, so a published copy can be found.
inline constexpr std::string_view site_script_tag_start =
    "<script>(function(){\nvar W=window,D=document;if(W.__qelSite)";
inline constexpr std::string_view site_script_tag_end = "})();\n</script>";

}  // namespace quenro
