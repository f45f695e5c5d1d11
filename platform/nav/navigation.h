#pragma once
// The navigation system: bakes the navmesh from the scene's NavWalkable geometry when a
// scene loads (or on rebuild()), and moves the enabled NavAgents with a crowd after the
// per-frame calls, by the scaled frame time (time scale 0 freezes them).
//   engine.add_system(std::make_unique<Navigation>(engine));
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_bake.h"
#include "platform/nav/nav_crowd.h"

namespace zr {

struct NavigationOptions {
  int max_agents = 512;
  float max_agent_radius = 2.5f;   // the largest agent (traffic vehicles)
  Vec3 query_extents{2.0f, 4.0f, 2.0f};  // how far off the mesh a point may be and still snap to it
  float retarget_distance = 0.05f;       // a renewed destination closer than this keeps the path
};

class Navigation : public EngineSystem {
 public:
  explicit Navigation(Engine& engine, NavBuildSettings settings = {}, NavigationOptions options = {});
  ~Navigation() override;

  // Bakes from the enabled NavWalkable components on active objects and puts the enabled
  // agents on the new mesh. False (and the error in last_error()) when nothing could be
  // baked; a scene without walkable geometry simply has no navmesh.
  bool rebuild();
  // Drops the navmesh; agents wait, off the mesh, for the next one.
  void clear();
  // Bakes the scene's walkable geometry afresh and writes it to the file its NavBakedMesh
  // names (below the asset root). False with a message when there is no such component,
  // nothing to bake, or the file cannot be written.
  bool write_baked(std::string* error);
  // The bytes write_baked would write: a bake of the scene's walkable geometry now.
  std::optional<std::string> baked_bytes(std::string* error, NavBakeStats* stats = nullptr) const;

  const NavMesh* nav_mesh() const { return mesh_.get(); }
  NavCrowd* crowd() const { return crowd_.get(); }
  const NavBakeStats& last_bake() const { return stats_; }
  const std::string& last_error() const { return error_; }
  NavBuildSettings& settings() { return settings_; }
  const NavigationOptions& options() const { return options_; }
  size_t agent_count() const { return agents_.size(); }

  void scene_loaded() override;
  void scene_unloading() override;
  void after_update() override;

 private:
  friend class NavAgent;
  void attach(NavAgent& a);
  void detach(NavAgent& a);
  bool place(NavAgent& a);
  void write(NavAgent& a, float dt);
  size_t collect(NavGeometry& geo) const;
  std::string baked_file() const;
  CrowdAgentParams params_of(const NavAgent& a) const;

  Engine& engine_;
  NavBuildSettings settings_;
  NavigationOptions options_;
  std::unique_ptr<NavMesh> mesh_;    // declared before the crowd: the crowd goes first
  std::unique_ptr<NavCrowd> crowd_;
  // The last scene's mesh, kept over a scene change: the next scene takes it when its
  // walkable geometry and bake settings hash the same (a level restarted or the next one).
  std::unique_ptr<NavMesh> kept_;
  uint64_t kept_key_ = 0;
  NavBakeStats kept_stats_;
  std::vector<Handle<NavAgent>> agents_;
  NavBakeStats stats_;
  uint64_t key_ = 0;
  std::string error_;
};

}  // namespace zr
