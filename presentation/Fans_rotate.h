#pragma once
// Spins its object about its own up (y) axis, Speed degrees per scaled second, while a
// renderer draws the scene (headless, the blades stand still).
#include "platform/core/component.h"

namespace zorvo {

class Fans_rotate : public zr::Component {
 public:
  ZR_COMPONENT(Fans_rotate);
  static void describe(zr::ClassBuilder<Fans_rotate>& c) {
    c.field("Speed", &Fans_rotate::Speed);
    c.update_only_if(&viewed);
  }
  // Whether anything draws the scene: the blades carry no collider and nothing reads their
  // pose, so headless they stand still and cost nothing a frame.
  static bool viewed(const zr::Engine& engine);
  float Speed = 0;
  void update() override;
};

}  // namespace zorvo
