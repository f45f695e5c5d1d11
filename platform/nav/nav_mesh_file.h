#pragma once
// Baked navmeshes saved ahead: Detour's tiles in a file with a key over what they were
// baked from (the walkable geometry and the bake settings), so a scene whose walkable
// geometry has not changed loads its mesh instead of baking it.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/nav/nav_bake.h"

namespace zr {

// A key over the geometry (vertices to the millimetre, triangles, obstacle flags, areas)
// and every setting that shapes the mesh (the thread count does not).
uint64_t nav_bake_key(const NavGeometry& geometry, const NavBuildSettings& settings);

// Writes the mesh's tiles with the key; false with a message naming the file.
bool save_nav_mesh(const NavMesh& mesh, uint64_t key, const std::string& path, std::string* error);

struct NavMeshFile {
  std::unique_ptr<NavMesh> mesh;  // none when the file could not be read
  uint64_t key = 0;
  std::string error;
};
// Reads a file written by save_nav_mesh; a short, damaged or foreign file gives an error.
NavMeshFile load_nav_mesh(const std::string& path);

}  // namespace zr
