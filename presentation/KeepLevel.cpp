#include "presentation/KeepLevel.h"

#include <cmath>

namespace zorvo {

void KeepLevel::late_update() {
  zr::Object& o = object();
  const zr::Object* parent = o.parent();
  const zr::Vec3 f = parent ? parent->forward() : o.forward();
  // Straight up or down has no heading: keep the last one (set again, as the parent's turn
  // would otherwise carry the object with it).
  if (f.x * f.x + f.z * f.z >= 1e-8f) yaw_ = glm::degrees(std::atan2(f.x, f.z));
  o.set_rotation(zr::euler_degrees(zr::Vec3(0, yaw_, 0)));
}

}  // namespace zorvo
