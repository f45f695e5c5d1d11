/*
 * Gets a navmesh for the current scene and moves agents over it with a crowd. A rebuild hashes the
 * collected geometry and settings into a key, then tries the mesh kept from the previous scene,
 * the saved file and a fresh bake, in that order. Agents register in a shared list and join the
 * crowd once a mesh exists. After each update, edited parameters and outside moves go into the
 * crowd, it steps, and the results go back to the objects. An agent's crowd id is -1 while it has
 * no place there.
 */
#include "platform/nav/navigation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/nav/nav_baked_mesh.h"
#include "platform/nav/nav_mesh_file.h"
#include "platform/nav/nav_walkable.h"
#include "platform/scene/assets.h"

namespace zr {
namespace {
// An object moved by more than this since we last placed it was moved from outside.
constexpr float kOutsideMove = 1e-3f;
// Slower than this an agent keeps its heading (no spinning on the spot).
constexpr float kTurnSpeed = 0.05f;
}  // namespace

Navigation::Navigation(Engine& engine, NavBuildSettings settings, NavigationOptions options)
    : engine_(engine), settings_(settings), options_(options) {}

// Agents that outlive the system must not keep a pointer to it or an id into its crowd.
Navigation::~Navigation() {
  for (auto& h : agents_)
    if (NavAgent* a = h.get()) {
      a->nav_ = nullptr;
      a->crowd_id_ = -1;
    }
}

void Navigation::scene_loaded() { rebuild(); }
// The mesh moves out before clear(), which would otherwise destroy it; the crowd built on it is
// still dropped there.
void Navigation::scene_unloading() {
  kept_ = std::move(mesh_);
  kept_key_ = key_;
  kept_stats_ = stats_;
  clear();
}

// The crowd refers to the mesh, so it goes first. Destinations stay on the agents, which lets
// place() set them again on the next mesh.
void Navigation::clear() {
  crowd_.reset();
  mesh_.reset();
  for (auto& h : agents_)
    if (NavAgent* a = h.get()) a->crowd_id_ = -1;
}

// Counts contributing components, not triangles; zero tells the callers that there is nothing to
// bake.
size_t Navigation::collect(NavGeometry& geo) const {
  size_t sources = 0;
  for (NavWalkable* w : engine_.find_all<NavWalkable>())
    if (w->enabled()) {
      w->collect(geo);
      ++sources;
    }
  return sources;
}

// An empty result covers a missing component, a disabled one and one with no file name.
std::string Navigation::baked_file() const {
  const NavBakedMesh* b = engine_.find<NavBakedMesh>();
  return b && b->enabled() ? b->file : std::string();
}

bool Navigation::rebuild() {
  clear();
  NavGeometry geo;
  const size_t sources = collect(geo);
  stats_ = {};
  if (sources == 0) {
    error_ = "no walkable geometry in the scene";
    return false;
  }
  const std::string file = baked_file();
  // Hashed afresh each time because settings() lets callers change the settings between rebuilds.
  key_ = nav_bake_key(geo, settings_);
  if (kept_ && kept_key_ == key_) {
    mesh_ = std::move(kept_);
    stats_ = kept_stats_;
    stats_.kept = true;
  }
  // A kept mesh whose key did not match is dropped here, so it is not held beside the new one.
  kept_.reset();
  if (!mesh_ && !file.empty()) {
    const auto path = asset_path(file);
    const auto layout = nav_mesh_layout(geo, settings_);
    NavMeshFile loaded;
    if (!path) loaded.error = file + ": not below the assets folder";
    else if (layout) loaded = load_nav_mesh(path->string(), key_, *layout);
    if (loaded.mesh) {
      mesh_ = std::move(loaded.mesh);
      stats_.from_file = true;
      stats_.tiles_built = mesh_->tile_count();
      stats_.polygons = mesh_->polygon_count();
    } else if (layout) {  // else the bake below says what is wrong with the geometry
      log_line("navigation: " + (loaded.stale ? file + " is stale (the walkable geometry or the bake settings changed)"
                                              : loaded.error) +
               "; baking the navmesh at load (zorvo --bake-nav writes it ahead)");
    }
  }
  if (!mesh_) {
    NavBakeResult r = bake_nav_mesh(geo, settings_);
    // Copied before the failure test, so last_bake() describes a failed bake too.
    stats_ = r.stats;
    if (!r) {
      error_ = r.error;
      log_line("navigation: navmesh bake failed: " + r.error);
      return false;
    }
    mesh_ = std::move(r.mesh);
  }
  error_.clear();
  crowd_ = std::make_unique<NavCrowd>(*mesh_, options_.max_agents, options_.max_agent_radius);
  for (auto& h : agents_)
    if (NavAgent* a = h.get()) place(*a);
  return true;
}

// Clamps component values on their way to the crowd, leaving the component itself unchanged: a
// radius of -1 becomes 0, a height of 0 becomes 0.01.
CrowdAgentParams Navigation::params_of(const NavAgent& a) const {
  CrowdAgentParams p;
  p.radius = std::max(0.0f, a.radius);
  p.height = std::max(0.01f, a.height);
  p.max_speed = std::max(0.0f, a.speed);
  p.max_acceleration = std::max(0.0f, a.acceleration);
  p.stopping_distance = std::max(0.0f, a.stopping_distance);
  p.auto_braking = a.auto_braking;
  p.avoidance = a.avoidance;
  p.user = a.vehicle ? NavUser::Vehicle : NavUser::Walker;
  return p;
}

// Without a crowd the agent is only listed; rebuild() or after_update() places it later.
void Navigation::attach(NavAgent& a) {
  agents_.push_back(Handle<NavAgent>(&a));
  if (crowd_) place(a);
}

void Navigation::detach(NavAgent& a) {
  if (crowd_ && a.crowd_id_ >= 0) crowd_->remove(a.crowd_id_);
  a.crowd_id_ = -1;
  a.placed_ = false;
  a.has_destination_ = false;
  std::erase_if(agents_, [&](const Handle<NavAgent>& h) { return !h || h.get() == &a; });
}

// Expects a crowd id of -1: an existing crowd entry is not removed here, so calling it for a
// placed agent would leave that entry behind.
bool Navigation::place(NavAgent& a) {
  if (!crowd_) return false;
  // The crowd works with the point on the mesh, the object sits base_offset above it: an object at
  // height 1.5 with offset 0.5 is added at 1.0, and write() adds the 0.5 back.
  const Vec3 at = a.object().position() - Vec3(0, a.base_offset, 0);
  a.crowd_id_ = crowd_->add(at, params_of(a), options_.query_extents);
  if (a.crowd_id_ < 0) {
    if (!a.warned_off_mesh_) {
      // Placement is retried every update, so this flag limits the message to one until a
      // placement succeeds.
      a.warned_off_mesh_ = true;
      log_line("navigation: agent " + a.object().path() +
               (crowd_->agent_count() >= crowd_->max_agents() ? " not placed: too many agents" : " is not near the navmesh"));
    }
    return false;
  }
  a.warned_off_mesh_ = false;
  if (a.stopped_) crowd_->set_stopped(a.crowd_id_, true);
  if (a.has_destination_ && !crowd_->set_target(a.crowd_id_, a.destination_, options_.query_extents))
    a.has_destination_ = false;
  // A zero time step snaps the position without turning the object, and records it so the snap is
  // not taken for an outside move.
  write(a, 0);
  return true;
}

void Navigation::write(NavAgent& a, float dt) {
  Object& o = a.object();
  o.set_position(crowd_->position(a.crowd_id_) + Vec3(0, a.base_offset, 0));
  a.last_written_ = o.position();
  a.placed_ = true;
  if (!a.update_rotation || dt <= 0 || a.stopped_) return;
  const Vec3 v = crowd_->velocity(a.crowd_id_);
  if (std::hypot(v.x, v.z) < kTurnSpeed) return;
  const Vec3 f = o.forward();
  const float current = std::atan2(f.x, f.z);
  const float wanted = std::atan2(v.x, v.z);
  // Takes the short way round: from heading 3.0 to -3.0 the plain difference is -6.0, which
  // becomes about 0.28. At 120 degrees per second and a 0.1 s step, the clamp then allows about
  // 0.21 of it.
  float delta = std::remainder(wanted - current, glm::two_pi<float>());
  const float step = glm::radians(std::max(0.0f, a.angular_speed)) * dt;
  delta = std::clamp(delta, -step, step);
  // Sets a pure turn about the vertical axis, so any pitch or roll on the object is lost.
  o.set_rotation(glm::angleAxis(current + delta, Vec3(0, 1, 0)));
}

void Navigation::after_update() {
  if (!crowd_) return;
  const float dt = engine_.delta_time();
  // Must come before the loop, which dereferences handles without testing them.
  std::erase_if(agents_, [](const Handle<NavAgent>& h) { return !h; });
  for (auto& h : agents_) {
    NavAgent& a = *h;
    if (a.crowd_id_ < 0) {
      place(a);
      continue;
    }
    // Comparing every update lets plain edits to the component's fields reach the crowd without a
    // setter.
    if (const CrowdAgentParams p = params_of(a); !(p == crowd_->params(a.crowd_id_))) crowd_->set_params(a.crowd_id_, p);
    // Carried by a parent or moved by a script: go along instead of pulling it back.
    if (a.placed_ && glm::distance(a.object().position(), a.last_written_) > kOutsideMove) {
      const Vec3 at = a.object().position() - Vec3(0, a.base_offset, 0);
      if (!crowd_->warp(a.crowd_id_, at, options_.query_extents)) {
        // Off the mesh: leave the object where it was put until it comes back near one.
        crowd_->remove(a.crowd_id_);
        // With the id at -1, write() is skipped below and the next update goes through place()
        // again.
        a.crowd_id_ = -1;
        a.placed_ = false;
      }
    }
  }
  crowd_->update(dt);
  for (auto& h : agents_)
    if (NavAgent* a = h.get(); a && a->crowd_id_ >= 0) write(*a, dt);
}

// Leaves the live mesh, key and stats untouched; the key comes from the same geometry that was
// baked, so the two match.
std::optional<std::string> Navigation::baked_bytes(std::string* error, NavBakeStats* stats) const {
  NavGeometry geo;
  if (collect(geo) == 0) {
    if (error) *error = "no walkable geometry in the scene";
    return std::nullopt;
  }
  NavBakeResult r = bake_nav_mesh(geo, settings_);
  if (!r) {
    if (error) *error = "navmesh bake failed: " + r.error;
    return std::nullopt;
  }
  if (stats) *stats = r.stats;
  return nav_mesh_bytes(*r.mesh, nav_bake_key(geo, settings_));
}

bool Navigation::write_baked(std::string* error) {
  const std::string file = baked_file();
  if (file.empty()) {
    if (error) *error = "the scene names no navmesh file (no NavBakedMesh component)";
    return false;
  }
  const auto path = asset_path(file);
  if (!path) {
    if (error) *error = file + ": not below the assets folder";
    return false;
  }
  NavBakeStats stats;
  const auto bytes = baked_bytes(error, &stats);
  // When the bake fails, baked_bytes() has already filled in the error and the write is not
  // attempted.
  if (!bytes || !write_nav_mesh_bytes(*bytes, path->string(), error)) return false;
  stats_ = stats;
  return true;
}

}  // namespace zr
