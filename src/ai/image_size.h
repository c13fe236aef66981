#pragma once

#include <cstdint>
#include <string_view>

namespace quenro::ai {

// In pixels; 0 by 0 when unknown.
struct ImageSize {
    uint32_t width = 0;
    uint32_t height = 0;

    bool operator==(const ImageSize&) const = default;
};

// What the header of a PNG or JPEG file says. Any bytes are safe to pass.
ImageSize image_size(std::string_view bytes);

}  // namespace quenro::ai
