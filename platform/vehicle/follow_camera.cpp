#include "platform/core/engine.h"
#include "platform/vehicle/follow_camera.h"

#include <cmath>

namespace zr {

ChasePose chase_pose(const Object& target, float distance, float height, Vec3 look_offset) {
  Vec3 heading = target.forward();
  heading.y = 0;
  const float len = glm::length(heading);
  // Pointing straight up or down: keep looking along world forward rather than divide by 0.
  heading = len > 1e-4f ? heading / len : Vec3(0, 0, 1);
  ChasePose p;
  p.look_at = target.position() + look_offset;
  p.position = target.position() - heading * distance + Vec3(0, height, 0);
  return p;
}

void FollowCamera::late_update() {
  // The player's vehicle is made at run time, so an unset target means "the player".
  if (!target) target = engine().find_with_tag("Player");
  Object* t = target.get();
  if (!t) return;
  const ChasePose p = chase_pose(*t, distance, height, look_offset);
  object().set_position(p.position);
  object().look_at(p.look_at);
}

}  // namespace zr
