#pragma once

#include <span>
#include <string>
#include <string_view>

#include "building/mesh.h"
#include "building/model.h"

// glTF 2.0 binary files ("model/gltf-binary"). The same input gives the same bytes on every machine.
namespace quenro::building {

// The bytes of a file with one scene, called `name` (UTF-8), and one node and one material for each mesh.
// Without meshes the scene is bare and the file has no binary chunk.
std::string write_glb(std::span<const Mesh> meshes, std::string_view name);

// Meshes `building` and writes it under its own name.
std::string building_to_glb(const Building& building);

}  // namespace quenro::building
