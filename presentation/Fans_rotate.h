#pragma once
// Spins its object about its own up (y) axis, Speed degrees per scaled second, while a
// renderer draws the scene (headless, the blades stand still).
#include "platform/core/component.h"

namespace zorvo {

class Fans_rotate : public zr::Component {
 public:
  ZR_COMPONENT(Fans_rotate);
  static void describe(zr::ClassBuilder<Fans_rotate>& c) { c.field("Speed", &Fans_rotate::Speed); }
  float Speed = 0;
  void update() override;
};

}  // namespace zorvo
