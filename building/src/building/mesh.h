#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// Triangle meshes in model space: right-handed, y up, one unit a metre.
namespace quenro::building {

enum class Material : std::uint8_t { Wall, Floor, Door, Glass, Frame };

struct Vector3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

using Float3 = std::array<float, 3>;

struct Mesh {
    Material material = Material::Wall;
    std::vector<Float3> positions;
    std::vector<Float3> normals;         // one for each position
    std::vector<std::uint32_t> indices;  // three a triangle, counter-clockwise seen from its front
};

// Appends the box that the edges `u`, `v` and `w` span from `origin`: 24 vertices and 12 triangles, which face
// outwards whichever handedness the edges have.
void push_box(Mesh& mesh, Vector3 origin, Vector3 u, Vector3 v, Vector3 w);

// Appends each index of `source` increased by `base`, wrapping at 32 bits. `source` must not point into `target`.
void append_indices(std::vector<std::uint32_t>& target, std::span<const std::uint32_t> source, std::uint32_t base);

}  // namespace quenro::building
