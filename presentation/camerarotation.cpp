#include "presentation/camerarotation.h"

#include "platform/core/engine.h"
#ifdef ZR_HAVE_INPUT
#include "platform/input/input_system.h"
#endif

namespace zorvo {

namespace {
// Pointer movement this frame; still when the build has no input module.
float pointer_axis(std::string_view name) {
#ifdef ZR_HAVE_INPUT
  return zr::Input::axis(name);
#else
  (void)name;
  return 0;
#endif
}
}  // namespace

void camerarotation::describe(zr::ClassBuilder<camerarotation>&) {}

void camerarotation::update() {
  const float dt = engine().delta_time();
  // Yaw about the world vertical first, then pitch about the camera's own x axis.
  object().rotate(zr::Vec3(0, dt * 200.0f * pointer_axis("Mouse X"), 0), true);
  object().rotate(zr::Vec3(dt * -200.0f * pointer_axis("Mouse Y"), 0, 0), false);
}

}  // namespace zorvo
