#pragma once
// Bakes a tiled Detour navmesh from a triangle soup with Recast. Tiles are built on worker
// threads and joined in a fixed order, so the same input always gives the same mesh.
#include <memory>
#include <optional>
#include <string>

#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh.h"

namespace zr {

struct NavBuildSettings {
  // Voxel grid.
  float cell_size = 0.3f;     // metres across (xz)
  float cell_height = 0.2f;   // metres up (y)
  // The agent the mesh is carved for.
  float agent_radius = 0.4f;
  float agent_height = 2.0f;
  float agent_max_climb = 0.4f;   // kerbs and steps
  float agent_max_slope = 45.0f;  // degrees
  // Regions and polygons.
  int tile_size = 128;            // cells per tile side
  float region_min_size = 8;      // cells (side of the smallest island kept)
  float region_merge_size = 20;   // cells (regions smaller than this merge into neighbours)
  float edge_max_length = 12.0f;  // metres
  float edge_max_error = 1.3f;    // cells
  int verts_per_poly = 6;
  float detail_sample_distance = 6.0f;   // cells
  float detail_sample_max_error = 1.0f;  // cell heights
  int threads = 0;                // 0: one per hardware thread
};

struct NavBakeStats {
  int tiles_x = 0, tiles_z = 0;
  int tiles_built = 0;   // tiles that hold any polygon
  int polygons = 0;
  double seconds = 0;    // wall time of the bake
  bool from_file = false;  // loaded from the scene's navmesh file, not baked
  bool kept = false;       // the previous scene's, whose walkable geometry was the same
};

struct NavBakeResult {
  std::unique_ptr<NavMesh> mesh;  // none on failure
  std::string error;
  NavBakeStats stats;
  explicit operator bool() const { return mesh != nullptr; }
};

// What a mesh baked from this geometry with these settings looks like from outside: its
// Detour parameters, the grid of tiles and what every tile's header says. A navmesh file
// is checked against it before any tile reaches Detour.
struct NavMeshLayout {
  Vec3 origin{0};        // Detour's parameters: the grid's corner, square tiles and the
  float tile_width = 0;  // split of a polygon reference between tile and polygon bits
  int max_tiles = 0, max_polys = 0;
  int tiles_x = 0, tiles_z = 0;
  Vec3 bmin{0}, bmax{0};  // the whole grid, with room above the highest floor for the agent
  float cell_size = 0, cell_height = 0;
  float walkable_height = 0, walkable_radius = 0, walkable_climb = 0;
};
// nullopt (and *error) for input the bake would refuse.
std::optional<NavMeshLayout> nav_mesh_layout(const NavGeometry& geometry, const NavBuildSettings& settings,
                                             std::string* error = nullptr);

NavBakeResult bake_nav_mesh(const NavGeometry& geometry, const NavBuildSettings& settings = {});

}  // namespace zr
