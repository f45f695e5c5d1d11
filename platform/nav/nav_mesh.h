#pragma once
// A baked navmesh with its path queries. Not thread-safe: one query object is shared.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/nav/nav_geometry.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace zr {

struct NavPoint {
  uint64_t poly = 0;   // polygon reference on the mesh
  Vec3 position{0};    // the point on that polygon
};

// Who asks: walkers keep to pavements and crossings, vehicles to roads and crossings.
enum class NavUser { Walker = 0, Vehicle = 1 };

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
  std::optional<NavPoint> nearest_point(Vec3 p, Vec3 half_extents = kDefaultExtents, NavUser who = NavUser::Walker) const;
  // Shortest path along the surface, as its straightened corners. Start and end are first
  // moved to the nearest point on the mesh.
  NavPath find_path(Vec3 from, Vec3 to, Vec3 half_extents = kDefaultExtents, NavUser who = NavUser::Walker) const;
  // The area of a polygon (Pavement for an unknown reference).
  NavArea area_of(uint64_t poly) const;

  int tile_count() const;
  int polygon_count() const;

  dtNavMesh* detour() const { return mesh_; }
  const dtQueryFilter& filter(NavUser who = NavUser::Walker) const { return *filters_[static_cast<int>(who)]; }

  static constexpr Vec3 kDefaultExtents{2.0f, 4.0f, 2.0f};
  static constexpr int kMaxPathPolys = 2048;

 private:
  dtNavMesh* mesh_;
  dtNavMeshQuery* query_;
  std::unique_ptr<dtQueryFilter> filters_[2];
};

// Polygon flags: who may use a polygon. Walkers' queries include the walk flag, vehicles'
// the drive flag; a polygon's area (NavArea) decides its flags.
constexpr unsigned short kNavWalkFlag = 1;
constexpr unsigned short kNavDriveFlag = 2;
constexpr unsigned short nav_flags(NavArea a) {
  return a == NavArea::Road ? kNavDriveFlag : a == NavArea::Crossing ? (kNavWalkFlag | kNavDriveFlag) : kNavWalkFlag;
}

}  // namespace zr
