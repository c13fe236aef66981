/*
 * Builds the markup that loads web fonts from Google Fonts. A page's font names are looked up in a
 * fixed list, and the list's own spelling, not the page's, goes into the link. Families chosen for
 * one page share a single stylesheet request.
 */
#include "render/web_fonts.h"

#include <array>

#include <fmt/format.h>

#include "base/text.h"

namespace quenro {
namespace {

constexpr std::string_view stylesheet_origin = "https://fonts.googleapis.com";
constexpr std::string_view font_file_origin = "https://fonts.gstatic.com";
constexpr std::string_view persian_family = "Vazirmatn";

constexpr auto web_families = std::to_array<std::string_view>(
    {"Inter", "Roboto", "Open Sans", "Lato", "Poppins", "Montserrat", "DM Sans", "Manrope", "Nunito",
     "Playfair Display", "Lora", "Merriweather", "Fraunces", "DM Serif Display", "Space Grotesk", "Noto Sans SC",
     "Noto Serif SC", persian_family});

// The first family of a font-family list, as the service spells it; empty when it isn't on offer.
std::string_view web_family(std::string_view font) {
    // Spaces go before quotes: "'dm sans', serif" gives dm sans, which matches DM Sans.
    const auto wanted = trim(trim(before_any(font, ",")), "'\"");
    for (const auto family : web_families) {
        if (equal_ignoring_ascii_case(family, wanted)) return family;
    }
    return {};
}

// The closing "&" lets parameters be joined by appending, with display=swap after them.
std::string family_parameter(std::string_view family) {
    return family.empty() ? "" : fmt::format("family={}:wght@400;500;600;700;800&", replace_all(family, " ", "+"));
}

std::string stylesheet_link(std::string_view family_parameters) {
    return fmt::format("<link rel=\"stylesheet\" href=\"{}/css2?{}display=swap\">\n", stylesheet_origin,
                       family_parameters);
}

}  // namespace

std::string page_fonts(const Page& page) {
    const auto body = web_family(page.tokens.font);
    const auto heading = web_family(page.tokens.heading_font);
    auto parameters = family_parameter(body);
    // One family for both is asked for once; a heading font not on offer adds nothing.
    if (heading != body) parameters += family_parameter(heading);
    if (parameters.empty()) return {};

    // The font files come from a second host, so the browser is told to connect early; crossorigin
    // matches how fonts are fetched.
    return fmt::format("<link rel=\"preconnect\" href=\"{}\" crossorigin>\n", font_file_origin) +
           stylesheet_link(parameters);
}

std::string persian_font_link(std::string_view lang) {
    if (lang != "fa") return {};
    return stylesheet_link(family_parameter(persian_family)) +
           fmt::format(
               "<style>body, h1, h2, h3, h4, h5, h6 {{ font-family: \"{}\", system-ui, sans-serif; }}</style>\n",
               persian_family);
}

}  // namespace quenro
