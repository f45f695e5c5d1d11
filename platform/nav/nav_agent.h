#pragma once
// An agent on the navmesh, moved by the crowd of the Navigation system. While enabled it
// owns its object's position (plus base_offset, up) and turns the object to face its
// motion; moving the object from outside (a parent, a script) moves the agent with it.
// A disabled agent leaves the transform alone; enabling it again puts it on the nearest
// navmesh point.
#include "platform/core/component.h"

namespace zr {

class Navigation;

class NavAgent : public Component {
 public:
  ZR_COMPONENT(NavAgent);
  static void describe(ClassBuilder<NavAgent>& c);

  float speed = 3.5f;            // m/s
  float angular_speed = 120.0f;  // degrees/s
  float acceleration = 8.0f;     // m/s²
  float stopping_distance = 0.0f;
  float base_offset = 0.0f;      // height of the object above the navmesh point
  float radius = 0.5f;
  float height = 2.0f;
  bool auto_braking = true;
  bool avoidance = true;  // steer around other agents; off for agents whose routes never meet
  bool update_rotation = true;
  bool vehicle = false;          // keeps to roads and crossings instead of pavements and crossings

  // Heads for the navmesh point nearest to `target`. Renewing it every frame is fine: the
  // path is only re-planned when the target moved noticeably. False when the agent is not
  // on a navmesh or no navmesh point is near the target.
  bool set_destination(Vec3 target);
  Vec3 destination() const { return destination_; }
  bool has_destination() const { return has_destination_; }
  void reset_path();

  // Halts at once, keeping the destination; false moves on towards it.
  void set_stopped(bool stopped);
  bool is_stopped() const { return stopped_; }

  // Distance along the path to the destination (0 without one).
  float remaining_distance() const;
  bool has_path() const;
  bool path_pending() const;
  // Within the stopping distance of the destination, and halted there.
  bool arrived() const;
  Vec3 velocity() const;
  bool on_nav_mesh() const { return crowd_id_ >= 0; }

  // Moves the agent to the navmesh point nearest to pos; false when disabled or none is near.
  bool warp(Vec3 pos);

  void on_enable() override;
  void on_disable() override;

 private:
  friend class Navigation;
  Navigation* nav_ = nullptr;
  int crowd_id_ = -1;
  bool stopped_ = false;
  bool has_destination_ = false;
  Vec3 destination_{0};
  Vec3 last_written_{0};  // world position we gave the object; anything else is an outside move
  bool placed_ = false;   // last_written_ is meaningful
  bool warned_off_mesh_ = false;
};

}  // namespace zr
