#include "ai/image_size.h"

#include <gmock/gmock.h>

namespace quenro::ai {
namespace {

using namespace std::string_literals;

TEST(ImageSize, ReadsPngAndJpegHeaders) {
    const auto png = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\1\0\x90\0\0\3\x84\x08"s;
    // A Huffman table that holds what looks like a frame, then a progressive frame.
    const auto jpeg = "\xFF\xD8\xFF\xC4\0\4\xFF\xC0\xFF\xC2\0\x11\x08\3\x84\5\xA0\3"s;

    EXPECT_EQ(image_size(png), (ImageSize{.width = 65680, .height = 900}));
    EXPECT_EQ(image_size(jpeg), (ImageSize{.width = 1440, .height = 900}));
    for (const auto& file : {png, jpeg}) {
        for (size_t size = 0; size < file.size(); ++size)
            EXPECT_EQ(image_size(file.substr(0, size)), ImageSize{}) << size;
    }
}

}  // namespace
}  // namespace quenro::ai
