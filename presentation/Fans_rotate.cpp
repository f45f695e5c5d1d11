/*
 * Scales the turn by frame time, so the rate holds at any frame rate: Speed 90 over 0.02 s gives
 * 1.8 degrees.
 */
#include "presentation/Fans_rotate.h"

#include "platform/core/engine.h"
#include "platform/render/render_system.h"

namespace zorvo {

bool Fans_rotate::viewed(const zr::Engine& engine) { return engine.system<zr::RenderSystem>() != nullptr; }

void Fans_rotate::update() { object().spin(zr::Vec3(0, 1, 0), glm::radians(Speed * engine().delta_time())); }

}  // namespace zorvo
