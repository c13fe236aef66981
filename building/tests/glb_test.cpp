/*
 * Checks GLB files byte by byte: the header, the JSON chunk and the binary data behind it.
 * `json_chunk` and `number_at` take a finished file apart by offset, so the tests rely on the
 * layout of the container and not on a parser. Small meshes made by hand fix the exact JSON, and
 * the sample building guards the sizes of a real file.
 */
#include "building/glb.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/sample.h"

namespace quenro::building {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;

template <class Number>
Number number_at(const std::string& file, std::size_t offset) {
    Number number{};
    // Copied, because a pointer to a number inside a string's bytes needn't be aligned. The file
    // is little-endian, so this reads it correctly on a little-endian machine.
    std::memcpy(&number, &file.at(offset), sizeof number);
    return number;
}

std::string json_chunk(const std::string& file) {
    // The header takes 12 bytes, then come the chunk's length and its type with 4 each, so the
    // JSON starts at 20. The length counts the padding too.
    return file.substr(20, number_at<std::uint32_t>(file, 12));
}

// glTF allows no empty list and no buffer of no bytes, so an empty building is a bare scene without a binary chunk.
TEST(Glb, WithoutMeshesIsABareScene) {
    // The JSON has 81 characters and gets 3 spaces to reach a multiple of 4: 84 is 0x54, and with
    // the 20 bytes before it the file has 104, or 0x68. The literal needs its `s`, since a plain
    // one would end at the first zero byte.
    EXPECT_EQ(write_glb({}, "x"),
              "glTF\x02\0\0\0\x68\0\0\0\x54\0\0\0JSON"s
              R"({"asset":{"generator":"Qel3D","version":"2.0"},"scene":0,"scenes":[{"name":"x"}]}   )");
    // A floor without walls gives no mesh, not even for its slab.
    EXPECT_EQ(building_to_glb(Building{.name = "x", .floors = {Floor{.name = "1F", .height = 2800, .slab = 120}}}),
              write_glb({}, "x"));
}

TEST(Glb, NumbersMeshesByPositionAndLaysOutTheirData) {
    const Mesh pane{.material = Material::Glass,
                    .positions = {{0, 0, -0.12F}, {1, 0, 0}, {0, 2, 0}},
                    .normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}},
                    .indices = {0, 1, 2}};
    // The name tries the escapes: the quote, the backslash and the control character need one,
    // while the slash and é go out as they are.
    const auto file = write_glb(std::vector{pane}, "a\"b\\c\x01/é");

    EXPECT_THAT(
        json_chunk(file),
        testing::StartsWith(
            R"({"accessors":[{"bufferView":0,"componentType":5126,"count":3,"max":[1.0,2.0,0.0],)"
            R"("min":[0.0,0.0,-0.11999999731779099],"type":"VEC3"},)"
            R"({"bufferView":1,"componentType":5126,"count":3,"type":"VEC3"},)"
            R"({"bufferView":2,"componentType":5125,"count":3,"type":"SCALAR"}],)"
            R"("asset":{"generator":"Qel3D","version":"2.0"},)"
            R"("bufferViews":[{"buffer":0,"byteLength":36,"byteOffset":0,"target":34962},)"
            R"({"buffer":0,"byteLength":36,"byteOffset":36,"target":34962},)"
            R"({"buffer":0,"byteLength":12,"byteOffset":72,"target":34963}],"buffers":[{"byteLength":84}],)"
            R"("materials":[{"alphaMode":"BLEND","doubleSided":true,"name":"glass","pbrMetallicRoughness":)"
            R"({"baseColorFactor":[0.550000011920929,0.75,0.8999999761581421,0.3499999940395355],)"
            R"("metallicFactor":0.0,"roughnessFactor":0.1}}],"meshes":[{"name":"glass","primitives":)"
            R"([{"attributes":{"NORMAL":1,"POSITION":0},"indices":2,"material":0}]}],)"
            R"("nodes":[{"mesh":0,"name":"glass"}],"scene":0,"scenes":[{"name":"a\"b\\c\u0001/é","nodes":[0]}]})"));

    // Three positions and three normals of 12 bytes each, then three indices of 4, make 36 + 36 +
    // 12 = 84 bytes at the very end of the file. The reads below take the last item of the first
    // position, of the first normal and of the index list.
    const std::size_t buffer = file.size() - 84;
    EXPECT_EQ(buffer % 4, 0);
    EXPECT_EQ(number_at<float>(file, buffer + 8), -0.12F);
    EXPECT_EQ(number_at<float>(file, buffer + 36 + 8), 1);
    EXPECT_EQ(number_at<std::uint32_t>(file, buffer + 72 + 8), 2);
}

TEST(Glb, TheSampleKeepsItsSizes) {
    const auto file = building_to_glb(sample_building());
    const auto text = json_chunk(file);

    EXPECT_EQ(file.size(), 58968);
    EXPECT_EQ(number_at<std::uint32_t>(file, 8), file.size());
    EXPECT_EQ(text.size(), 4220);
    EXPECT_THAT(text, testing::EndsWith(R"("scenes":[{"name":"Sample flat","nodes":[0,1,2,3,4]}]})"));
    EXPECT_THAT(text, HasSubstr(R"("max":[10.119999885559082,2.799999952316284,0.11999999731779099],)"
                                R"("min":[-0.11999999731779099,0.0,-8.119999885559082])"));
    // A box has 24 positions and 24 normals of 12 bytes and 36 indices of 4, so 720 bytes. The
    // first four meshes have 30, 1, 4 and 5 boxes, which puts the next ones at 21600, 22320, 25200
    // and 28800. The comma keeps a longer number with the same first digits from matching.
    for (const int mesh_start : {21600, 22320, 25200, 28800}) {
        EXPECT_THAT(text, HasSubstr(R"("byteOffset":)" + std::to_string(mesh_start) + ","));
    }
}

}  // namespace
}  // namespace quenro::building
