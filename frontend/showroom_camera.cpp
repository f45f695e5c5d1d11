/*
 * Turns an object around the showroom vehicle and eases the camera's field of view, one frame per
 * call. The caller keeps the turn rate x, so a drag fades into the idle turn instead of stopping
 * dead.
 */
#include "frontend/showroom_camera.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"

namespace zorvo::fe {

namespace {
// Clamping t stops a long frame from overshooting: dt 0.3 times 5 gives 1.5, which becomes 1 and
// lands on b.
float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

void showroom_frame(zr::Component& self, const zr::Handle<zr::Object>& vehicleRoot, float cameraRotateSpeed, float& x,
                    const ShowroomTurn& how) {
  zr::Engine& engine = self.engine();
  const float dt = engine.delta_time();
  zr::Camera* cam = zr::Camera::main(engine);
  const bool held = zr::Input::pointer_held();
  float target;
  if (held) {
    const float drag = std::clamp(zr::Input::axis("Mouse X"), -2.0f, 2.0f);
    x = lerp(x, drag * cameraRotateSpeed, dt * 5);
    if (cam) cam->field_of_view = std::clamp(cam->field_of_view, how.held_fov_min, 60.0f);
    target = how.held_target;
  } else {
    x = lerp(x, cameraRotateSpeed * 0.02f, dt * 10);
    target = how.idle_target;
  }
  if (cam) cam->field_of_view = lerp(cam->field_of_view, target, dt);
  const zr::Object* root = vehicleRoot.get();
  // With no vehicle the centre is the object's own position.
  const zr::Vec3 centre = root ? root->position() : self.object().position();
  const int turns = held ? how.turns_while_held : 1;
  for (int i = 0; i < turns; ++i) self.object().rotate_around(centre, zr::Vec3(0, 1, 0), x);
}

}  // namespace zorvo::fe
