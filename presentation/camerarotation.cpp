#include "presentation/camerarotation.h"

#include "platform/core/engine.h"
#include "platform/input/input_system.h"

namespace zorvo {

void camerarotation::describe(zr::ClassBuilder<camerarotation>&) {}

void camerarotation::update() {
  const float dt = engine().delta_time();
  // Yaw about the world vertical first, then pitch about the camera's own x axis.
  object().rotate(zr::Vec3(0, dt * 200.0f * zr::Input::axis("Mouse X"), 0), true);
  object().rotate(zr::Vec3(dt * -200.0f * zr::Input::axis("Mouse Y"), 0, 0), false);
}

}  // namespace zorvo
