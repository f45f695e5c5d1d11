#pragma once
// Bakes a tiled Detour navmesh from a triangle soup with Recast. Tiles are built on worker
// threads and joined in a fixed order, so the same input always gives the same mesh.
#include <memory>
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

NavBakeResult bake_nav_mesh(const NavGeometry& geometry, const NavBuildSettings& settings = {});

}  // namespace zr
