/*
 * Runs navmesh agents on a Detour crowd and adds arrival, braking to a stopping distance, holding
 * and path length. An agent's id is its Detour slot and also indexes extra_ and applied_speed_, so
 * the three must stay in step. update() first sets each agent's speed from the distance left after
 * the previous step, then advances the crowd, then measures again and halts those that have
 * arrived. Halting drops Detour's target but keeps the one in Extra, from which request() can
 * start again.
 */
#include "platform/nav/nav_crowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zr {
namespace {

// Below this the stopping test would wait for an exact hit that the crowd only approaches.
constexpr float kArriveEpsilon = 0.01f;
// Braking never drops below this share of the speed, so an agent does not creep up forever.
constexpr float kMinBrakeShare = 0.2f;
// The number of path corners measure_remaining() looks ahead before it falls back on a straight
// line.
constexpr int kCorners = 32;

dtCrowdAgentParams to_detour(const CrowdAgentParams& p, float speed) {
  dtCrowdAgentParams d{};
  d.radius = std::max(0.0f, p.radius);
  d.height = std::max(0.01f, p.height);
  d.maxAcceleration = std::max(0.0f, p.max_acceleration);
  d.maxSpeed = std::max(0.0f, speed);
  // Both ranges grow with the radius, and the minimums keep them useful for a tiny agent: a radius
  // of 0.5 gives 6 m and 15 m.
  d.collisionQueryRange = std::max(0.5f, d.radius * 12.0f);
  d.pathOptimizationRange = std::max(1.0f, d.radius * 30.0f);
  d.separationWeight = p.avoidance ? 2.0f : 0.0f;
  d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (p.avoidance) d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  d.obstacleAvoidanceType = 0;
  // Picks the crowd's filter slot by the NavUser value; the constructor fills those slots.
  d.queryFilterType = static_cast<unsigned char>(p.user);
  return d;
}

Vec3 v3(const float* p) { return Vec3(p[0], p[1], p[2]); }

}  // namespace

NavCrowd::NavCrowd(const NavMesh& mesh, int max_agents, float max_agent_radius)
    : mesh_(mesh), crowd_(dtAllocCrowd()), query_(dtAllocNavMeshQuery()) {
  max_agents = std::max(1, max_agents);
  if (!crowd_ || !query_ || !crowd_->init(max_agents, max_agent_radius, mesh.detour()) ||
      dtStatusFailed(query_->init(mesh.detour(), 256))) {
    // The destructor does not run when a constructor throws, so both are freed here; Detour's free
    // functions accept null.
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    throw std::runtime_error("navigation crowd: out of memory");
  }
  for (NavUser who : {NavUser::Walker, NavUser::Vehicle})
    *crowd_->getEditableFilter(static_cast<int>(who)) = mesh.filter(who);
  extra_.resize(max_agents);
  applied_speed_.resize(max_agents, 0);
}

NavCrowd::~NavCrowd() {
  dtFreeCrowd(crowd_);
  dtFreeNavMeshQuery(query_);
}

bool NavCrowd::valid(int id) const { return id >= 0 && id < max_agents() && extra_[id].used; }

int NavCrowd::add(Vec3 pos, const CrowdAgentParams& params, Vec3 half_extents) {
  const auto at = mesh_.nearest_point(pos, half_extents, params.user);
  if (!at) return -1;
  const dtCrowdAgentParams d = to_detour(params, params.max_speed);
  const int id = crowd_->addAgent(&at->position.x, &d);
  if (id < 0) return -1;
  // Detour reuses slots, so the target and flags of an earlier agent must not carry over. -1 is
  // returned above if no navmesh point is near or the crowd is full.
  extra_[id] = Extra{};
  extra_[id].used = true;
  extra_[id].params = params;
  applied_speed_[id] = params.max_speed;
  return id;
}

void NavCrowd::remove(int id) {
  if (!valid(id)) return;
  crowd_->removeAgent(id);
  extra_[id] = Extra{};
}

void NavCrowd::set_params(int id, const CrowdAgentParams& params) {
  if (!valid(id)) return;
  extra_[id].params = params;
  // Goes back to full speed; the next update() lowers it again if the agent is braking.
  apply_params(id, params.max_speed);
}

const CrowdAgentParams& NavCrowd::params(int id) const {
  static const CrowdAgentParams none;
  return valid(id) ? extra_[id].params : none;
}

// Remembers the speed handed to Detour, so that update() only calls this when the speed changes.
void NavCrowd::apply_params(int id, float speed) {
  const dtCrowdAgentParams d = to_detour(extra_[id].params, speed);
  crowd_->updateAgentParameters(id, &d);
  applied_speed_[id] = speed;
}

bool NavCrowd::set_target(int id, Vec3 target, Vec3 half_extents) {
  if (!valid(id)) return false;
  const auto at = mesh_.nearest_point(target, half_extents, extra_[id].params.user);
  if (!at) return false;
  Extra& e = extra_[id];
  e.has_target = true;
  e.arrived = false;
  e.target = at->position;
  e.target_ref = at->poly;
  // A straight-line estimate until update() can measure along the path.
  e.remaining = glm::distance(position(id), e.target);
  // A stopped agent only stores the target; set_stopped(false) requests it later.
  if (!e.stopped) request(id);
  return true;
}

void NavCrowd::request(int id) {
  const Extra& e = extra_[id];
  crowd_->requestMoveTarget(id, static_cast<dtPolyRef>(e.target_ref), &e.target.x);
}

void NavCrowd::halt(int id) {
  crowd_->resetMoveTarget(id);
  dtCrowdAgent* ag = crowd_->getEditableAgent(id);
  // Dropping the target alone would let the agent slow down gradually. Clearing the velocities
  // stops it at once.
  dtVset(ag->vel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  dtVset(ag->dvel, 0, 0, 0);
  ag->desiredSpeed = 0;
}

void NavCrowd::clear_target(int id) {
  if (!valid(id)) return;
  Extra& e = extra_[id];
  e.has_target = false;
  e.arrived = false;
  e.remaining = 0;
  halt(id);
}

bool NavCrowd::has_target(int id) const { return valid(id) && extra_[id].has_target; }
Vec3 NavCrowd::target(int id) const { return valid(id) ? extra_[id].target : Vec3(0); }

CrowdTarget NavCrowd::target_state(int id) const {
  if (!valid(id) || !extra_[id].has_target) return CrowdTarget::None;
  if (extra_[id].arrived) return CrowdTarget::Arrived;
  const dtCrowdAgent* ag = crowd_->getAgent(id);
  // A held agent keeps its known path; one released again may be re-planning.
  if (extra_[id].stopped) return CrowdTarget::Moving;
  return ag->targetState == DT_CROWDAGENT_TARGET_VALID ? CrowdTarget::Moving : CrowdTarget::Pending;
}

void NavCrowd::set_stopped(int id, bool stopped) {
  if (!valid(id)) return;
  Extra& e = extra_[id];
  // Without this, repeated release calls would request the path again each time.
  if (e.stopped == stopped) return;
  e.stopped = stopped;
  // An agent that has arrived stays halted on release, as it has nowhere left to go.
  if (stopped)
    halt(id);
  else if (e.has_target && !e.arrived)
    request(id);
}

bool NavCrowd::stopped(int id) const { return valid(id) && extra_[id].stopped; }

bool NavCrowd::warp(int id, Vec3 pos, Vec3 half_extents) {
  if (!valid(id)) return false;
  const auto at = mesh_.nearest_point(pos, half_extents, extra_[id].params.user);
  if (!at) return false;
  dtCrowdAgent* ag = crowd_->getEditableAgent(id);
  // What addAgent does for a fresh agent, keeping the slot (and so the id).
  ag->corridor.reset(static_cast<dtPolyRef>(at->poly), &at->position.x);
  ag->boundary.reset();
  ag->partial = false;
  ag->topologyOptTime = 0;
  ag->targetReplanTime = 0;
  ag->nneis = 0;
  ag->ncorners = 0;
  dtVcopy(ag->npos, &at->position.x);
  dtVset(ag->disp, 0, 0, 0);
  // The old path and motion do not fit the new place, so they are dropped, and the target is
  // requested afresh below.
  halt(id);
  ag->state = DT_CROWDAGENT_STATE_WALKING;
  Extra& e = extra_[id];
  // An agent that had arrived sets out for its target again after a warp, unless it is stopped.
  if (e.has_target) {
    e.arrived = false;
    e.remaining = glm::distance(at->position, e.target);
    if (!e.stopped) request(id);
  }
  return true;
}

void NavCrowd::update(float dt) {
  if (!(dt > 0)) return;  // frozen time: nothing moves, nothing plans
  const int n = max_agents();
  // Brake towards the stopping point: the speed that still stops within it at this acceleration.
  for (int id = 0; id < n; ++id) {
    Extra& e = extra_[id];
    if (!e.used) continue;
    float speed = e.params.max_speed;
    if (e.params.auto_braking && e.has_target && !e.arrived && e.params.max_acceleration > 0) {
      // The speed comes from v = sqrt(2 * a * d). With acceleration 8 and 0.25 m left it is 2 m/s;
      // with 1 m left it is 4, capped at a maximum speed of 3.5. For that maximum the lower limit
      // is 0.7 m/s.
      const float left = std::max(0.0f, e.remaining - e.params.stopping_distance);
      speed = std::min(speed, std::max(std::sqrt(2.0f * e.params.max_acceleration * left), kMinBrakeShare * speed));
    }
    if (speed != applied_speed_[id]) apply_params(id, speed);
  }
  crowd_->update(dt, nullptr);
  for (int id = 0; id < n; ++id) {
    Extra& e = extra_[id];
    if (!e.used || !e.has_target) continue;
    const dtCrowdAgent* ag = crowd_->getAgent(id);
    // The crowd pulls an unreachable target to the nearest reachable point; measure to that.
    if (!e.stopped && !e.arrived && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
      // Taking over Detour's adjusted target also lets measure_remaining() recognise the corridor
      // as leading to it.
      e.target = v3(ag->targetPos);
      e.target_ref = ag->targetRef;
    }
    if (e.arrived) continue;
    e.remaining = measure_remaining(id);
    // Only a valid path can count as arrival. While planning, the distance is a straight line and
    // could be short through a wall.
    if (!e.stopped && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        e.remaining <= std::max(e.params.stopping_distance, kArriveEpsilon)) {
      // Halting clears Detour's target state, so this flag is what makes target_state() report
      // Arrived from now on.
      e.arrived = true;
      halt(id);
    }
  }
}

// Adds up the legs between the path's corners: 3 m to a corner and then 4 m at a right angle give
// 7, where the straight line would give 5.
float NavCrowd::measure_remaining(int id) {
  dtCrowdAgent* ag = crowd_->getEditableAgent(id);
  const Extra& e = extra_[id];
  const Vec3 pos = v3(ag->npos);
  // The corridor is used only if it ends at our target. While an agent is stopped or its path is
  // being planned, the straight line stands in.
  const bool on_path = ag->corridor.getPathCount() > 0 && dtVdist(ag->corridor.getTarget(), &e.target.x) < 1e-3f &&
                       ag->targetState == DT_CROWDAGENT_TARGET_VALID;
  if (!on_path) return glm::distance(pos, e.target);
  float verts[kCorners * 3];
  unsigned char flags[kCorners];
  dtPolyRef polys[kCorners];
  const int n =
      ag->corridor.findCorners(verts, flags, polys, kCorners, query_, crowd_->getFilter(ag->params.queryFilterType));
  if (n == 0) return glm::distance(pos, e.target);
  float sum = 0;
  Vec3 prev = pos;
  for (int i = 0; i < n; ++i) {
    const Vec3 c = v3(&verts[i * 3]);
    sum += glm::distance(prev, c);
    prev = c;
  }
  // Past the corners we looked at, the rest is at least the straight line.
  if (!(flags[n - 1] & DT_STRAIGHTPATH_END)) sum += glm::distance(prev, e.target);
  return sum;
}

// An unknown or removed id gives the origin, which can't be told from a real position there.
Vec3 NavCrowd::position(int id) const { return valid(id) ? v3(crowd_->getAgent(id)->npos) : Vec3(0); }
Vec3 NavCrowd::velocity(int id) const { return valid(id) ? v3(crowd_->getAgent(id)->vel) : Vec3(0); }

float NavCrowd::remaining_distance(int id) const { return valid(id) ? extra_[id].remaining : 0.0f; }

int NavCrowd::agent_count() const {
  return static_cast<int>(std::count_if(extra_.begin(), extra_.end(), [](const Extra& e) { return e.used; }));
}

}  // namespace zr
