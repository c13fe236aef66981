#include "ai/image_size.h"

namespace quenro::ai {
namespace {

uint32_t big_endian(std::string_view bytes, size_t offset, size_t length) {
    uint32_t number = 0;
    for (const char byte : bytes.substr(offset, length)) number = number << 8U | static_cast<uint8_t>(byte);
    return number;
}

// Three markers in this range stand for tables and an extension.
bool starts_jpeg_frame(uint32_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// A segment is 0xFF, a marker and a length; a frame's goes on with the precision, the height and the width.
ImageSize jpeg_size(std::string_view bytes) {
    for (size_t at = 2; at + 9 < bytes.size();) {
        if (bytes[at] != '\xFF') {
            ++at;
        } else if (starts_jpeg_frame(big_endian(bytes, at + 1, 1))) {
            return {.width = big_endian(bytes, at + 7, 2), .height = big_endian(bytes, at + 5, 2)};
        } else {
            at += 2 + big_endian(bytes, at + 2, 2);
        }
    }
    return {};
}

}  // namespace

ImageSize image_size(std::string_view bytes) {
    if (bytes.size() > 24 && bytes.starts_with("\x89PNG")) {
        return {.width = big_endian(bytes, 16, 4), .height = big_endian(bytes, 20, 4)};
    }
    return jpeg_size(bytes);
}

}  // namespace quenro::ai
