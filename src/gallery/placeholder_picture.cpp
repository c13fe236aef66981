/*
 * Draws simple pictures as text, without image files. A kind picks an SVG fragment from a table,
 * or overlapping circles if the table lacks it; the fragment gets its colour, is set into a shared
 * canvas with a gradient background, and the whole is escaped into a data URI. The order matters:
 * inserted text isn't scanned for placeholders again, so the fragment needs its colour before it
 * enters the canvas, and escaping comes last so that it covers the colours too.
 */
#include "gallery/placeholder_picture.h"

#include <algorithm>
#include <iterator>

#include <fmt/format.h>

namespace quenro::gallery {
namespace {

// A format string with named fields, so a literal brace would have to be doubled. Attributes use
// single quotes, which svg_data_uri leaves alone; double quotes would grow to three characters
// each. The gradient runs from corner to corner, "slice" scales the picture to cover its frame and
// crops the overflow, and the drawing follows the background so that it lies on top.
constexpr std::string_view canvas =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 800 600' "
    "preserveAspectRatio='xMidYMid slice'>"
    "<defs><linearGradient id='g' x1='0' y1='0' x2='1' y2='1'>"
    "<stop offset='0' stop-color='{from}'/>"
    "<stop offset='1' stop-color='{to}'/>"
    "</linearGradient></defs>"
    "<rect width='800' height='600' fill='url(#g)'/>"
    "{drawing}"
    "</svg>";

// In every drawing, {0} stands for the shape's colour.
struct Drawing {
    // Compared whole and case-sensitively, so "glasses" never finds "glasses-sq".
    std::string_view kind;
    std::string_view svg;
};

// Coordinates are those of the canvas, 800 by 600, and what lies outside is cut off: the shoulders
// of "person" run down to y = 640, so their lower edge doesn't show. Opacity over the gradient
// gives the shades, so one colour is enough for a drawing. The placeholder is numbered because a
// fragment may use its single argument several times.
constexpr Drawing drawings[] = {
    // A browser window.
    {.kind = "ui",
     .svg = "<rect x='90' y='80' width='620' height='440' rx='22' fill='#fff' opacity='.95'/>"
            "<rect x='90' y='80' width='620' height='50' rx='22' fill='{0}' opacity='.25'/>"
            "<circle cx='122' cy='105' r='8' fill='{0}'/>"
            "<circle cx='148' cy='105' r='8' fill='{0}' opacity='.6'/>"
            "<rect x='130' y='170' width='170' height='300' rx='12' fill='{0}' opacity='.15'/>"
            "<rect x='330' y='170' width='340' height='120' rx='12' fill='{0}' opacity='.8'/>"
            "<rect x='330' y='310' width='160' height='160' rx='12' fill='{0}' opacity='.35'/>"
            "<rect x='510' y='310' width='160' height='160' rx='12' fill='{0}' opacity='.55'/>"},
    // Building blocks and a ball.
    {.kind = "toy",
     .svg = "<ellipse cx='400' cy='505' rx='260' ry='26' fill='#000' opacity='.12'/>"
            "<rect x='230' y='340' width='150' height='150' rx='18' fill='{0}'/>"
            "<rect x='390' y='340' width='150' height='150' rx='18' fill='#fff' opacity='.7'/>"
            "<rect x='310' y='185' width='150' height='150' rx='18' fill='{0}' opacity='.7'/>"
            "<circle cx='610' cy='445' r='48' fill='{0}' opacity='.9'/>"
            "<circle cx='305' cy='415' r='26' fill='#fff' opacity='.5'/>"
            "<path d='M465 380 l10 30 30 10 -30 10 -10 30 -10 -30 -30 -10 30 -10z' fill='{0}' "
            "opacity='.8'/>"},
    // A dish on a white plate.
    {.kind = "food",
     .svg = "<circle cx='400' cy='300' r='210' fill='#fff' opacity='.92'/>"
            "<circle cx='400' cy='300' r='160' fill='{0}' opacity='.85'/>"
            "<circle cx='350' cy='260' r='42' fill='#fff' opacity='.5'/>"
            "<circle cx='450' cy='330' r='30' fill='#fff' opacity='.35'/>"
            "<circle cx='380' cy='350' r='22' fill='#fff' opacity='.4'/>"},
    // A sun over two ranges of hills.
    {.kind = "photo",
     .svg = "<circle cx='610' cy='170' r='70' fill='{0}' opacity='.85'/>"
            "<path d='M0 470 L210 300 L360 410 L520 250 L800 470 L800 600 L0 600Z' fill='{0}' "
            "opacity='.45'/>"
            "<path d='M0 520 L260 390 L470 500 L640 420 L800 520 L800 600 L0 600Z' fill='{0}' "
            "opacity='.7'/>"},
    // A cut gem with three sparkles.
    {.kind = "jewel",
     .svg = "<g fill='none' stroke='{0}' stroke-width='5' stroke-linejoin='round' opacity='.95'>"
            "<path d='M310 215 L490 215 L560 285 L400 470 L240 285 Z'/>"
            "<path d='M240 285 L560 285 M310 215 L350 285 L400 470 L450 285 L490 215 M350 285 "
            "L400 215 L450 285'/>"
            "</g>"
            "<g fill='{0}'>"
            "<path d='M600 150 l8 22 22 8 -22 8 -8 22 -8 -22 -22 -8 22 -8z' opacity='.9'/>"
            "<path d='M190 420 l6 16 16 6 -16 6 -6 16 -6 -16 -16 -6 16 -6z' opacity='.7'/>"
            "<path d='M560 430 l4 11 11 4 -11 4 -4 11 -4 -11 -11 -4 11 -4z' opacity='.6'/>"
            "</g>"},
    // A head and shoulders.
    {.kind = "person",
     .svg = "<circle cx='400' cy='245' r='118' fill='{0}' opacity='.9'/>"
            "<path d='M150 640 C170 440 630 440 650 640Z' fill='{0}' opacity='.9'/>"},
    // A box with softened corners.
    {.kind = "product",
     .svg = "<ellipse cx='400' cy='505' rx='230' ry='30' fill='#000' opacity='.12'/>"
            "<rect x='250' y='150' width='300' height='340' rx='38' fill='{0}'/>"
            "<rect x='290' y='200' width='220' height='120' rx='18' fill='#fff' opacity='.35'/>"
            "<circle cx='400' cy='410' r='34' fill='#fff' opacity='.5'/>"},
    // Spectacles with round lenses.
    {.kind = "glasses",
     .svg = "<ellipse cx='400' cy='470' rx='270' ry='22' fill='#000' opacity='.1'/>"
            "<g fill='none' stroke='{0}' stroke-width='20' stroke-linecap='round'>"
            "<circle cx='282' cy='305' r='108'/>"
            "<circle cx='518' cy='305' r='108'/>"
            "<path d='M388 292 Q400 268 412 292'/>"
            "<path d='M176 282 L112 246'/>"
            "<path d='M624 282 L688 246'/>"
            "</g>"
            "<circle cx='250' cy='272' r='26' fill='#fff' opacity='.45'/>"
            "<circle cx='486' cy='272' r='26' fill='#fff' opacity='.45'/>"},
    // Spectacles with square lenses.
    {.kind = "glasses-sq",
     .svg = "<ellipse cx='400' cy='470' rx='270' ry='22' fill='#000' opacity='.1'/>"
            "<g fill='none' stroke='{0}' stroke-width='20' stroke-linecap='round' "
            "stroke-linejoin='round'>"
            "<rect x='170' y='225' width='212' height='160' rx='34'/>"
            "<rect x='418' y='225' width='212' height='160' rx='34'/>"
            "<path d='M382 280 Q400 260 418 280'/>"
            "<path d='M170 250 L108 222'/>"
            "<path d='M630 250 L692 222'/>"
            "</g>"
            "<rect x='200' y='250' width='60' height='22' rx='11' fill='#fff' opacity='.45'/>"
            "<rect x='448' y='250' width='60' height='22' rx='11' fill='#fff' opacity='.45'/>"},
};

// Kept out of the table since it has no kind of its own: "abstract" ends up here just as a
// misspelt kind does.
constexpr std::string_view overlapping_circles =
    "<circle cx='180' cy='160' r='200' fill='{0}' opacity='.55'/>"
    "<circle cx='640' cy='460' r='240' fill='{0}' opacity='.4'/>"
    "<circle cx='520' cy='120' r='90' fill='#fff' opacity='.25'/>";

// The returned view points at constant data, so it stays valid after the call.
std::string_view drawing_of(std::string_view kind) {
    // The iterators of a plain array are pointers, and a miss gives the end pointer, which must
    // not be dereferenced.
    const auto* found = std::ranges::find(drawings, kind, &Drawing::kind);
    return found == std::end(drawings) ? overlapping_circles : found->svg;
}

// Escapes only what would end an attribute or a URL: pictures are stored in the document, and
// full percent-encoding would make them much longer.
std::string svg_data_uri(std::string_view svg) {
    // A bare "#" would start the URL's fragment and cut the picture short, and a bare "%" would be
    // read as the start of an escape. Single quotes and spaces pass through, so an HTML attribute
    // that holds the URI needs double quotes.
    constexpr std::string_view escaped = "\"#%<>";

    std::string uri = "data:image/svg+xml,";
    // One pass over the input, so the "%" signs that it adds aren't escaped again.
    for (const char character : svg) {
        if (escaped.contains(character)) {
            // Two hex digits: "#" is 0x23, so "fill='#fff'" becomes "fill='%23fff'". Only the
            // ASCII characters listed above get here, so the cast can't give a negative number.
            uri += fmt::format("%{:02X}", static_cast<int>(character));
        } else {
            uri += character;
        }
    }
    return uri;
}

}  // namespace

std::string placeholder_picture(std::string_view kind, const PictureColors& colors) {
    // The format is chosen at run time, so fmt::runtime skips the compile-time check, and a stray
    // brace in a fragment would throw fmt::format_error here. With the shape colour "#f00",
    // "fill='{0}'" becomes "fill='#f00'".
    const auto drawing = fmt::format(fmt::runtime(drawing_of(kind)), colors.shape);
    return svg_data_uri(fmt::format(fmt::runtime(canvas), fmt::arg("from", colors.from), fmt::arg("to", colors.to),
                                    fmt::arg("drawing", drawing)));
}

}  // namespace quenro::gallery
