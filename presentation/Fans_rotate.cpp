#include "presentation/Fans_rotate.h"

#include "platform/core/engine.h"

namespace zorvo {

void Fans_rotate::update() { object().rotate(zr::Vec3(0, Speed * engine().delta_time(), 0)); }

}  // namespace zorvo
