/*
 * Packs triangle meshes into the bytes of one binary glTF file: a header, a JSON chunk and, if
 * there are meshes, a binary chunk. The builder takes one mesh at a time, appends its raw numbers
 * to a shared buffer and describes them in JSON lists whose entries refer to each other by index.
 * The file is put together after the last mesh, since the header and the JSON both state final
 * sizes.
 */
#include "building/glb.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "building/mesher.h"
#include "json/value.h"
#include "json/writer.h"

namespace quenro::building {
namespace {

static_assert(std::endian::native == std::endian::little, "Numbers are copied into the file as they lie in memory.");

// glTF borrows these numbers from OpenGL.
constexpr int gl_unsigned_int = 5125;
constexpr int gl_float = 5126;
// The two numbers above are component types; these two are buffer view targets, for vertex data
// and for indices.
constexpr int gl_array_buffer = 34962;
constexpr int gl_element_array_buffer = 34963;

constexpr std::uint32_t glb_version = 2;
// Magic, version and total length, four bytes each. A chunk header is the data's length and the
// chunk's type.
constexpr std::size_t file_header_size = 12;
constexpr std::size_t chunk_header_size = 8;
// Chunks must start and end at multiples of this many bytes.
constexpr std::size_t alignment = 4;

struct Finish {
    std::string_view name;
    std::array<float, 4> color;  // red, green, blue, alpha
    double roughness = 0.85;
};

// In the order of `Material`.
constexpr std::array finishes{
    Finish{.name = "wall", .color = {0.86F, 0.85F, 0.82F, 1}},
    Finish{.name = "floor", .color = {0.36F, 0.22F, 0.11F, 1}},
    Finish{.name = "door", .color = {0.42F, 0.27F, 0.15F, 1}},
    Finish{.name = "glass", .color = {0.55F, 0.75F, 0.9F, 0.35F}, .roughness = 0.1},
    Finish{.name = "frame", .color = {0.25F, 0.25F, 0.27F, 1}},
};

json::Object material_of(const Finish& finish) {
    const json::Object surface{
        {"baseColorFactor", finish.color}, {"metallicFactor", 0.0}, {"roughnessFactor", finish.roughness}};
    json::Object material{{"name", finish.name}, {"pbrMetallicRoughness", surface}};
    // Only the glass, with alpha 0.35, gets here. Without a blend mode glTF ignores alpha, and
    // without the second flag a viewer may leave out the pane's far faces.
    if (finish.color.back() < 1) {
        material.set("alphaMode", "BLEND");
        material.set("doubleSided", true);
    }
    return material;
}

// glTF demands these bounds for positions. The range starts inside out, so that the first position
// sets both ends.
void add_bounds(json::Value& accessor, std::span<const Float3> positions) {
    constexpr float largest = std::numeric_limits<float>::max();
    Float3 low{largest, largest, largest};
    Float3 high{-largest, -largest, -largest};
    for (const Float3& position : positions) {
        // Not std::fmin, which may answer either of -0 and +0. A NaN loses every comparison and is passed over.
        for (std::size_t axis = 0; axis < position.size(); ++axis) {
            // The running bound must stay the first argument: it is what std::min and std::max
            // return when the comparison with a NaN fails.
            low[axis] = std::min(low[axis], position[axis]);
            high[axis] = std::max(high[axis], position[axis]);
        }
    }
    accessor.set("min", low);
    accessor.set("max", high);
}

// The format stores lengths in 32 bits and the cast keeps only the low ones, so a file must stay
// below 4 GiB. The number 2 becomes the bytes 2, 0, 0, 0.
void append_u32(std::string& bytes, std::size_t number) {
    const auto digits = std::bit_cast<std::array<char, 4>>(static_cast<std::uint32_t>(number));
    bytes.append(digits.begin(), digits.end());
}

// `type` must be four bytes long, and `data` already padded. The length written counts the data
// without the chunk header.
void append_chunk(std::string& file, std::string_view type, std::string_view data) {
    append_u32(file, data.size());
    file.append(type).append(data);
}

// Collects a file's binary buffer and the JSON lists that describe it.
class GlbBuilder {
public:
    // Each call adds three accessors but one material, mesh and node, so a single index serves for
    // those three. The second mesh has accessors 3, 4 and 5 and index 1.
    void add_mesh(const Mesh& mesh) {
        const auto positions = add_accessor(mesh.positions, "VEC3", gl_float, gl_array_buffer);
        const auto normals = add_accessor(mesh.normals, "VEC3", gl_float, gl_array_buffer);
        const auto indices = add_accessor(mesh.indices, "SCALAR", gl_unsigned_int, gl_element_array_buffer);
        add_bounds(accessors_[positions], mesh.positions);

        // The material's number picks the row, so a new `Material` needs a finish at the same
        // place; `at` throws when there is none.
        const Finish& finish = finishes.at(std::to_underlying(mesh.material));
        const std::size_t index = meshes_.size();
        const json::Object primitive{{"attributes", json::Object{{"POSITION", positions}, {"NORMAL", normals}}},
                                     {"indices", indices},
                                     {"material", index}};
        materials_.emplace_back(material_of(finish));
        meshes_.emplace_back(json::Object{{"name", finish.name}, {"primitives", json::Array{primitive}}});
        nodes_.emplace_back(json::Object{{"name", finish.name}, {"mesh", index}});
        scene_nodes_.emplace_back(index);
    }

    std::string file(std::string_view scene_name) const {
        using namespace std::string_view_literals;

        // JSON allows trailing spaces, so they can pad the chunk. This must happen before the size
        // is computed.
        std::string text = json::write(document(scene_name));
        while (text.size() % alignment != 0) text += ' ';
        const std::size_t chunks = is_empty() ? 1 : 2;
        // With 132 bytes of padded JSON and a buffer of 72, this is 12 + 16 + 132 + 72 = 232.
        const std::size_t size = file_header_size + chunks * chunk_header_size + text.size() + buffer_.size();

        std::string bytes = "glTF";
        bytes.reserve(size);
        append_u32(bytes, glb_version);
        append_u32(bytes, size);
        append_chunk(bytes, "JSON", text);
        // The literal needs its suffix: read as a C string it would end at the zero byte and give
        // a type of three bytes.
        if (!is_empty()) append_chunk(bytes, "BIN\0"sv, buffer_);
        return bytes;
    }

private:
    // Returns the index of the new view.
    template <class Element>
    std::size_t push_buffer_view(std::span<const Element> block, int target) {
        // Positions and normals take 12 bytes an element and indices 4, so each block starts
        // aligned and the binary chunk ends aligned.
        static_assert(sizeof(Element) % alignment == 0, "The buffer is never padded.");
        // The buffer's size is the new block's offset only until the block is appended, so the
        // view comes first.
        views_.emplace_back(json::Object{
            {"buffer", 0}, {"byteOffset", buffer_.size()}, {"byteLength", block.size_bytes()}, {"target", target}});
        buffer_.append(reinterpret_cast<const char*>(block.data()), block.size_bytes());
        return views_.size() - 1;
    }

    // Returns the index of the new accessor.
    template <class Element>
    std::size_t add_accessor(const std::vector<Element>& block, std::string_view type, int component_type, int target) {
        // Each accessor gets a view of its own and starts at that view's first byte, so it needs
        // no offset.
        accessors_.emplace_back(json::Object{{"bufferView", push_buffer_view(std::span(block), target)},
                                             {"componentType", component_type},
                                             {"count", block.size()},
                                             {"type", type}});
        return accessors_.size() - 1;
    }

    // glTF allows no empty list, nor a buffer without bytes: a model without meshes has a bare scene.
    bool is_empty() const { return meshes_.empty(); }

    json::Object document(std::string_view scene_name) const {
        const json::Object asset{{"generator", "Qel3D"}, {"version", "2.0"}};
        if (is_empty()) {
            return {{"asset", asset}, {"scene", 0}, {"scenes", json::Array{json::Object{{"name", scene_name}}}}};
        }
        // The only buffer has no `uri`, which in a binary glTF file makes it the binary chunk.
        return {
            {"asset", asset},
            {"scene", 0},
            {"scenes", json::Array{json::Object{{"name", scene_name}, {"nodes", scene_nodes_}}}},
            {"nodes", nodes_},
            {"meshes", meshes_},
            {"materials", materials_},
            {"accessors", accessors_},
            {"bufferViews", views_},
            {"buffers", json::Array{json::Object{{"byteLength", buffer_.size()}}}},
        };
    }

    // The blocks of all meshes back to back: positions, normals, then indices for each.
    std::string buffer_;
    json::Array views_;
    json::Array accessors_;
    json::Array materials_;
    json::Array meshes_;
    json::Array nodes_;
    // Every node is a root of the scene, so this lists all of their indices.
    json::Array scene_nodes_;
};

}  // namespace

std::string write_glb(std::span<const Mesh> meshes, std::string_view name) {
    GlbBuilder builder;
    for (const Mesh& mesh : meshes) builder.add_mesh(mesh);
    return builder.file(name);
}

std::string building_to_glb(const Building& building) {
    return write_glb(mesh_building(building), building.name);
}

}  // namespace quenro::building
