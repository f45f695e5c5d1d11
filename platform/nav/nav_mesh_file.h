#pragma once
// Baked navmeshes saved ahead: Detour's tiles in a file with a key over what they were
// baked from (the walkable geometry and the bake settings), so a scene whose walkable
// geometry has not changed loads its mesh instead of baking it.
//
// The file is checked whole before Detour sees any of it: one checksum over every byte
// (the header too), the header's mesh parameters against what the scene's bake makes, and
// each tile's counts, indices and place against its data and the mesh.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/nav/nav_bake.h"

namespace zr {

// A key over the geometry (vertices to the millimetre, triangles, obstacle flags, areas)
// and every setting that shapes the mesh (the thread count does not).
uint64_t nav_bake_key(const NavGeometry& geometry, const NavBuildSettings& settings);

// The file's bytes for a mesh.
std::string nav_mesh_bytes(const NavMesh& mesh, uint64_t key);
// Writes nav_mesh_bytes; false with a message naming the file.
bool save_nav_mesh(const NavMesh& mesh, uint64_t key, const std::string& path, std::string* error);
bool write_nav_mesh_bytes(const std::string& bytes, const std::string& path, std::string* error);

struct NavMeshFile {
  std::unique_ptr<NavMesh> mesh;  // none when the file could not be used
  bool stale = false;             // sound, but baked from other geometry or settings
  std::string error;              // why there is no mesh, naming the file (and the field)
};
// Reads a file written by save_nav_mesh for the mesh the key and the layout describe; a
// short, damaged, foreign or stale file gives an error. `name` names the file in errors.
NavMeshFile parse_nav_mesh(std::string_view bytes, const std::string& name, uint64_t key,
                           const NavMeshLayout& layout);
NavMeshFile load_nav_mesh(const std::string& path, uint64_t key, const NavMeshLayout& layout);

// Rewrites the checksum of a file's bytes to match them (for tools that make test files).
void reseal_nav_mesh_bytes(std::string& bytes);

}  // namespace zr
