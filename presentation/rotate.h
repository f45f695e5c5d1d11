#pragma once
// Spins its object about its own forward (z) axis, Speed degrees per scaled second.
#include "platform/core/component.h"

namespace zorvo {

class rotate : public zr::Component {
 public:
  ZR_COMPONENT(rotate);
  static void describe(zr::ClassBuilder<rotate>& c) { c.field("Speed", &rotate::Speed); }
  float Speed = 0;
  void update() override;
};

}  // namespace zorvo
