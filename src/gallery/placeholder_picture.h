#pragma once

#include <string>
#include <string_view>

namespace quenro::gallery {

// Three CSS colours: the background runs from `from` (top left) to `to`, and `shape` draws on it.
struct PictureColors {
    std::string_view from;
    std::string_view to;
    std::string_view shape;
};

// A small SVG drawing as a `data:` URI, which stands in until the designer uploads a picture.
// `kind` is "ui", "toy", "food", "photo", "jewel", "person", "product", "glasses" or "glasses-sq";
// any other, by convention "abstract", gives overlapping circles. The answer holds none of `"<>#`,
// so it can sit in an HTML attribute or a JSON string as it is.
std::string placeholder_picture(std::string_view kind, const PictureColors& colors);

}  // namespace quenro::gallery
