#pragma once
// Chase view: keeps the camera object behind and above its target, looking at it.
#include "platform/core/component.h"

namespace zr {

// Where a chase camera wants to be for a target: behind it along its heading (level, so a
// pitching vehicle does not swing the camera), raised by height, looking at target + offset.
struct ChasePose {
  Vec3 position{0};
  Vec3 look_at{0};
};
ChasePose chase_pose(const Object& target, float distance, float height, Vec3 look_offset);

// Where a camera may stand on the way from `from` (a point at the target) to `want`: a
// sphere of `radius` is swept through the physics world's solid static geometry and the
// camera stops where it would first touch a wall, so it never looks from inside one.
// Returns `want` when the way is clear or there is no physics world.
Vec3 clear_camera_position(Engine& engine, Vec3 from, Vec3 want, float radius);

class FollowCamera final : public Component {
 public:
  ZR_COMPONENT(FollowCamera);
  Handle<Object> target;
  float distance = 6.0f;          // m behind
  float height = 2.5f;            // m above
  Vec3 look_offset{0, 1.0f, 0};   // m, world axes, added to the target's position
  float clearance = 0.35f;        // m kept between the camera and any wall

  static void describe(ClassBuilder<FollowCamera>& c) {
    c.field("target", &FollowCamera::target)
        .field("distance", &FollowCamera::distance)
        .field("height", &FollowCamera::height)
        .field("look_offset", &FollowCamera::look_offset)
        .field("clearance", &FollowCamera::clearance);
  }
  void late_update() override;
};

}  // namespace zr
