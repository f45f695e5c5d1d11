/*
 * Scales the turn by frame time, keeping it frame-rate independent.
 */
#include "presentation/rotate.h"

#include "platform/core/engine.h"

namespace zorvo {

void rotate::update() { object().rotate(zr::Vec3(0, 0, Speed * engine().delta_time())); }

}  // namespace zorvo
