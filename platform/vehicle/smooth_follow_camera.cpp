#include "platform/vehicle/smooth_follow_camera.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/vehicle/follow_camera.h"

namespace zr {

namespace {
float ease(float rate, float dt) {
  if (!std::isfinite(rate) || rate <= 0 || dt <= 0) return 0;
  return 1.0f - std::exp(-rate * dt);
}

Quat look_rotation(Vec3 from, Vec3 to, Quat fallback) {
  const Vec3 d = to - from;
  if (glm::length(d) < 1e-5f) return fallback;
  // Our objects look along +Z; glm's quatLookAt looks along -Z.
  return glm::quatLookAtLH(glm::normalize(d), Vec3(0, 1, 0));
}
}  // namespace

void SmoothFollowCamera::late_update() {
  // The followed vehicle is made at run time, so an unset target means the engine's focus.
  if (!target) target = Handle<Object>(engine().focus());
  Object* t = target.get();
  if (!t) return;
  const float dt = engine().delta_time();
  const ChasePose p = chase_pose(*t, distance, height, look_offset);
  Object& self = object();
  // Eased towards its place, but never through a wall: the sweep pulls it in at once.
  const Vec3 eased = glm::mix(self.position(), p.position, ease(position_damping, dt));
  self.set_position(clear_camera_position(engine(), p.look_at, eased, clearance));
  const Quat want = look_rotation(self.position(), p.look_at, self.rotation());
  self.set_rotation(glm::slerp(self.rotation(), want, ease(rotation_damping, dt)));
}

}  // namespace zr
