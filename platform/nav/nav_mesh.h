#pragma once
// A baked navmesh with its path queries. Not thread-safe: one query object is shared.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace zr {

struct NavPoint {
  uint64_t poly = 0;   // polygon reference on the mesh
  Vec3 position{0};    // the point on that polygon
};

struct NavPath {
  std::vector<Vec3> points;  // corners from start to end (both included); empty when no path
  bool complete = false;     // false: the end could not be reached, the path ends nearest to it
  float length() const;
};

class NavMesh {
 public:
  // Takes ownership of a Detour mesh.
  explicit NavMesh(dtNavMesh* mesh);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Nearest point on the mesh within a box of half extents around p.
  std::optional<NavPoint> nearest_point(Vec3 p, Vec3 half_extents = kDefaultExtents) const;
  // Shortest path along the surface, as its straightened corners. Start and end are first
  // moved to the nearest point on the mesh.
  NavPath find_path(Vec3 from, Vec3 to, Vec3 half_extents = kDefaultExtents) const;

  int tile_count() const;
  int polygon_count() const;

  dtNavMesh* detour() const { return mesh_; }
  const dtQueryFilter& filter() const { return *filter_; }

  static constexpr Vec3 kDefaultExtents{2.0f, 4.0f, 2.0f};
  static constexpr int kMaxPathPolys = 2048;

 private:
  dtNavMesh* mesh_;
  dtNavMeshQuery* query_;
  std::unique_ptr<dtQueryFilter> filter_;
};

// Polygon flag every baked polygon carries; filters include it.
constexpr unsigned short kNavWalkFlag = 1;

}  // namespace zr
