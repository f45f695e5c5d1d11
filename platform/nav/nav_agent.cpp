/*
 * Passes an agent's requests on to the crowd of the Navigation system, in which crowd_id_ names
 * its slot. Enabling attaches the agent and disabling detaches it; in between, the crowd may still
 * be missing or crowd_id_ negative, so the methods check for both before they use the slot.
 * Without a slot, the destination and the stopped flag are kept here, and the queries answer from
 * local state.
 */
#include "platform/nav/nav_agent.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/nav/navigation.h"

namespace zr {

void NavAgent::describe(ClassBuilder<NavAgent>& c) {
  c.field("speed", &NavAgent::speed);
  c.field("angular_speed", &NavAgent::angular_speed);
  c.field("acceleration", &NavAgent::acceleration);
  c.field("stopping_distance", &NavAgent::stopping_distance);
  c.field("base_offset", &NavAgent::base_offset);
  c.field("radius", &NavAgent::radius);
  c.field("height", &NavAgent::height);
  c.field("auto_braking", &NavAgent::auto_braking);
  c.field("avoidance", &NavAgent::avoidance);
  c.field("update_rotation", &NavAgent::update_rotation);
  c.field("vehicle", &NavAgent::vehicle);
}

void NavAgent::on_enable() {
  nav_ = engine().system<Navigation>();
  if (!nav_) {
    log_line("navigation: agent " + object().path() + " has no Navigation system to move it");
    return;
  }
  nav_->attach(*this);
}

void NavAgent::on_disable() {
  if (nav_) nav_->detach(*this);
  nav_ = nullptr;
}

bool NavAgent::set_destination(Vec3 target) {
  if (!nav_ || !active_and_enabled()) return false;
  NavCrowd* crowd = nav_->crowd();
  if (crowd_id_ < 0 || !crowd) {
    // Kept for when the agent gets onto a navmesh.
    destination_ = target;
    // The false result says only that the agent is not heading there yet; the destination is
    // stored all the same.
    has_destination_ = true;
    return false;
  }
  // Compares with the last accepted request, which is not updated here, so small moves add up.
  // With a retarget_distance of 0.5, a target creeping 0.2 m per call is re-planned on the third
  // call, at 0.6 m.
  if (has_destination_ && crowd->has_target(crowd_id_) &&
      glm::distance(target, destination_) <= nav_->options().retarget_distance)
    return true;
  // A refused target leaves the previous destination in force, both here and in the crowd.
  if (!crowd->set_target(crowd_id_, target, nav_->options().query_extents)) return false;
  destination_ = target;
  has_destination_ = true;
  return true;
}

void NavAgent::reset_path() {
  has_destination_ = false;
  if (nav_ && nav_->crowd() && crowd_id_ >= 0) nav_->crowd()->clear_target(crowd_id_);
}

void NavAgent::set_stopped(bool stopped) {
  stopped_ = stopped;
  if (nav_ && nav_->crowd() && crowd_id_ >= 0) nav_->crowd()->set_stopped(crowd_id_, stopped);
}

float NavAgent::remaining_distance() const {
  if (!has_destination_) return 0;
  if (nav_ && nav_->crowd() && crowd_id_ >= 0) return nav_->crowd()->remaining_distance(crowd_id_);
  // Off the navmesh there is no path to measure, so this is the straight line from the object's
  // foot, with base_offset taken off.
  return glm::distance(object().position() - Vec3(0, base_offset, 0), destination_);
}

bool NavAgent::has_path() const {
  if (!nav_ || !nav_->crowd() || crowd_id_ < 0) return false;
  const CrowdTarget t = nav_->crowd()->target_state(crowd_id_);
  // A stopped agent with a target still counts as having a path, because the crowd reports it as
  // Moving.
  return t == CrowdTarget::Moving || t == CrowdTarget::Arrived;
}

bool NavAgent::path_pending() const {
  return nav_ && nav_->crowd() && crowd_id_ >= 0 && nav_->crowd()->target_state(crowd_id_) == CrowdTarget::Pending;
}

bool NavAgent::arrived() const {
  return nav_ && nav_->crowd() && crowd_id_ >= 0 && nav_->crowd()->target_state(crowd_id_) == CrowdTarget::Arrived;
}

Vec3 NavAgent::velocity() const {
  if (!nav_ || !nav_->crowd() || crowd_id_ < 0 || stopped_) return Vec3(0);
  return nav_->crowd()->velocity(crowd_id_);
}

bool NavAgent::warp(Vec3 pos) {
  if (!nav_ || !active_and_enabled() || !nav_->crowd()) return false;
  // With no slot to warp, the object itself is moved, raised by base_offset above the point,
  // before Navigation is asked to place the agent.
  if (crowd_id_ < 0) {
    object().set_position(pos + Vec3(0, base_offset, 0));
    return nav_->place(*this);
  }
  if (!nav_->crowd()->warp(crowd_id_, pos, nav_->options().query_extents)) return false;
  nav_->write(*this, 0);
  return true;
}

}  // namespace zr
