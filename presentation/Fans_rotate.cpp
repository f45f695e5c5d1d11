#include "presentation/Fans_rotate.h"

#include "platform/core/engine.h"
#include "platform/render/render_system.h"

namespace zorvo {

// The blades are only ever looked at (they carry no collider and nothing reads their pose),
// so with no renderer (headless runs) they stand still and cost one check a frame.
void Fans_rotate::update() {
  if (!engine().system<zr::RenderSystem>()) return;
  object().spin(zr::Vec3(0, 1, 0), glm::radians(Speed * engine().delta_time()));
}

}  // namespace zorvo
