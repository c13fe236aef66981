/*
 * Appends boxes to triangle meshes, computing in doubles and narrowing to floats when a vertex is
 * stored. A table gives each face's corners as multiples of the box's edges, and the handedness of
 * the edges decides in which order the corners form triangles.
 */
#include "building/mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace quenro::building {
namespace {

Vector3 operator+(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vector3 operator*(double factor, Vector3 a) {
    return {factor * a.x, factor * a.y, factor * a.z};
}
double dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vector3 cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 unit(Vector3 a) {
    // Keeps a zero vector zero, where dividing by its length would give NaN.
    constexpr double shortest = 1e-12;
    const double length = std::max(std::sqrt(dot(a, a)), shortest);
    return {a.x / length, a.y / length, a.z / length};
}

Float3 narrow(Vector3 a) {
    return {static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z)};
}

struct BoxFace {
    std::size_t edge;  // the normal lies along this one of the box's three edges
    double sign;
    std::array<Vector3, 4> corners;  // as multiples of the three edges
};

// With right-handed edges, each face's corners run clockwise seen from outside.
constexpr std::array<BoxFace, 6> box_faces{{
    {.edge = 0, .sign = -1, .corners = {{{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}}},
    {.edge = 0, .sign = +1, .corners = {{{1, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}}}},
    {.edge = 1, .sign = -1, .corners = {{{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}}},
    {.edge = 1, .sign = +1, .corners = {{{0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}}}},
    {.edge = 2, .sign = -1, .corners = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}}},
    {.edge = 2, .sign = +1, .corners = {{{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}}}},
}};

// Reverses the table's order to make the triangles counter-clockwise. Left-handed edges mirror the
// box, which has already reversed it.
constexpr std::array<std::uint32_t, 6> right_handed_triangles{0, 2, 1, 0, 3, 2};
constexpr std::array<std::uint32_t, 6> left_handed_triangles{0, 1, 2, 0, 2, 3};

}  // namespace

void push_box(Mesh& mesh, Vector3 origin, Vector3 u, Vector3 v, Vector3 w) {
    const std::array axes{unit(u), unit(v), unit(w)};
    const auto& triangles = dot(cross(u, v), w) > 0 ? right_handed_triangles : left_handed_triangles;

    for (const BoxFace& face : box_faces) {
        // Must precede the corners: the number of vertices so far is the index of this face's
        // first one.
        append_indices(mesh.indices, triangles, static_cast<std::uint32_t>(mesh.positions.size()));
        for (const auto& [a, b, c] : face.corners) {
            mesh.positions.push_back(narrow(origin + a * u + b * v + c * w));
            // Faces share no vertices, as each has its own normal. It follows an edge, so it is
            // perpendicular to the face only if the edges are perpendicular to each other.
            mesh.normals.push_back(narrow(face.sign * axes[face.edge]));
        }
    }
}

void append_indices(std::vector<std::uint32_t>& target, std::span<const std::uint32_t> source, std::uint32_t base) {
    for (const std::uint32_t index : source) target.push_back(index + base);
}

}  // namespace quenro::building
