#pragma once
// Routes over the drivable ground for the autopilot: a grid search (A*) whose cells are
// sampled with downward rays into the physics world. A cell is drivable where the first
// solid thing under the ray is ground no higher than a kerb; buildings, barriers and
// walls block it. Cells near an obstacle cost more, so routes keep to the middle of the
// street; cells under a trigger that is not the goal (a petrol pump stop, a trip marker)
// cost a lot, so routes go round them when they can. Nothing has to be marked in the
// scene, and a changed city needs no new road nodes.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace zr {
class Object;
class PhysicsWorld;
}  // namespace zr

namespace zorvo {

struct RouteSettings {
  float cell = 1.0f;            // m, grid spacing
  float clearance = 2.0f;       // m the vehicle's centre keeps from obstacles on a smoothed route
  float min_clearance = 1.0f;   // m: closer than this a cell is never used (the vehicle would scrape)
  float comfort = 5.0f;         // m: nearer than this to an obstacle costs extra
  float max_rise = 0.6f;        // m above the start's ground that still counts as road
  float margin = 60.0f;         // m the search may stray outside the start-goal box
  float probe_height = 60.0f;   // m above the start the rays begin
  float hazard_cost = 40.0f;    // extra cost per metre under a trigger that is not the goal
  size_t max_expanded = 400000; // cells the search may expand before it gives up
};

class RoutePlanner {
 public:
  explicit RoutePlanner(zr::PhysicsWorld& world, RouteSettings settings = {});

  // A route from `from` to `to` as points on the ground (the last one is `to`), smoothed to
  // as few straight legs as the clearance allows. Things that move (rigid bodies such as
  // the vehicle itself, walking characters) are no obstacles; triggers on `goal` or below
  // it, and triggers tagged "Fuel", cost nothing. Empty when no route exists.
  std::vector<zr::Vec3> plan(zr::Vec3 from, zr::Vec3 to, const zr::Object* goal = nullptr);

  // Forgets the sampled ground (call when the static city changed, or after a scene load).
  void clear();
  size_t sampled_cells() const { return cells_.size(); }
  size_t last_expanded() const { return last_expanded_; }
  const RouteSettings& settings() const { return settings_; }

  // Distance from the point to the nearest obstacle, up to `comfort` (for tests and the
  // follower's checks). 0 on an obstacle.
  float clearance_at(zr::Vec3 p);

 private:
  struct Cell {
    bool sampled = false;
    bool solid = true;      // no drivable ground here
    float ground = 0;       // height of the ground
    bool clear_known = false;
    float clear = 0;        // distance to the nearest solid cell, capped at comfort
  };
  struct Offset {
    int dx, dz;
    float d;  // in cells
  };
  using Key = int64_t;
  static Key key(int x, int z) { return (static_cast<int64_t>(x) << 32) ^ static_cast<uint32_t>(z); }
  int to_cell(float v) const;
  float to_world(int i) const;
  Cell& sample(int x, int z);
  // The first thing under the point that does not move; false when there is none.
  bool static_hit(zr::Vec3 origin, float reach, zr::Vec3* point, zr::Vec3* normal);
  void set_base(zr::Vec3 from);
  float clearance(int x, int z);
  // Per plan: whether a trigger other than the goal covers the cell.
  bool hazard(int x, int z);
  void gather_hazards(const zr::Object* goal);
  bool line_clear(zr::Vec3 a, zr::Vec3 b, float need);

  zr::PhysicsWorld& world_;
  RouteSettings settings_;
  float ray_top_ = 0;
  float base_ground_ = 0;
  std::unordered_map<Key, Cell> cells_;
  struct Hazard {
    zr::Vec3 position{0};
    zr::Quat rotation{1, 0, 0, 0};
    zr::Vec3 half{0};     // box half extents in its own frame (world units), widened by the vehicle
    float radius = 0; // > 0: a sphere's footprint instead
  };
  std::vector<Hazard> hazard_shapes_;
  std::vector<Offset> offsets_;  // within comfort, nearest first
  std::unordered_map<Key, bool> hazards_;
  bool have_base_ = false;
  size_t last_expanded_ = 0;
};

}  // namespace zorvo
