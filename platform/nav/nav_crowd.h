#pragma once
// Agents moved by DetourCrowd on a baked navmesh, with what the game needs on top of it:
// a stopping distance, braking before it, a "stopped" hold that keeps the destination, the
// remaining distance along the path, and warps. Agent ids stay valid until removed.
#include <vector>

#include "platform/nav/nav_mesh.h"

class dtCrowd;

namespace zr {

struct CrowdAgentParams {
  float radius = 0.5f;
  float height = 2.0f;
  float max_speed = 3.5f;
  float max_acceleration = 8.0f;
  float stopping_distance = 0.0f;
  bool auto_braking = true;   // slow down before the stopping distance
  bool avoidance = true;      // steer around other agents
  NavUser user = NavUser::Walker;  // which polygons it may use
  bool operator==(const CrowdAgentParams&) const = default;
};

enum class CrowdTarget { None, Pending, Moving, Arrived };

class NavCrowd {
 public:
  // The mesh must outlive the crowd.
  NavCrowd(const NavMesh& mesh, int max_agents = 256, float max_agent_radius = 2.0f);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // Places an agent at the mesh point nearest to pos; -1 when the crowd is full or no mesh is near.
  int add(Vec3 pos, const CrowdAgentParams& params, Vec3 half_extents = NavMesh::kDefaultExtents);
  void remove(int id);
  bool valid(int id) const;
  void set_params(int id, const CrowdAgentParams& params);
  const CrowdAgentParams& params(int id) const;

  // Heads for the mesh point nearest to target; false when none is near (the old target is kept).
  bool set_target(int id, Vec3 target, Vec3 half_extents = NavMesh::kDefaultExtents);
  void clear_target(int id);
  bool has_target(int id) const;
  Vec3 target(int id) const;
  CrowdTarget target_state(int id) const;
  // Held agents halt at once and keep their target; releasing moves them on towards it.
  void set_stopped(int id, bool stopped);
  bool stopped(int id) const;
  // Moves the agent to the mesh point nearest to pos (keeps its target); false when none is near.
  bool warp(int id, Vec3 pos, Vec3 half_extents = NavMesh::kDefaultExtents);

  void update(float dt);

  Vec3 position(int id) const;
  Vec3 velocity(int id) const;
  // Distance along the path to the target (0 without one). Before the path is known, the
  // straight-line distance.
  float remaining_distance(int id) const;
  int agent_count() const;
  int max_agents() const { return static_cast<int>(extra_.size()); }

 private:
  struct Extra {
    bool used = false;
    CrowdAgentParams params;
    bool has_target = false;
    bool stopped = false;
    bool arrived = false;
    uint64_t target_ref = 0;
    Vec3 target{0};
    float remaining = 0;
  };
  void request(int id);
  void halt(int id);
  void apply_params(int id, float speed);
  float measure_remaining(int id);

  const NavMesh& mesh_;
  dtCrowd* crowd_;
  dtNavMeshQuery* query_;  // for corner look-ups between updates
  std::vector<Extra> extra_;
  std::vector<float> applied_speed_;
};

}  // namespace zr
