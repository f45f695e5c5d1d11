#pragma once
// A showcase camera circling a point about the vertical axis.
#include "platform/core/component.h"

namespace zorvo {

class camorbit : public zr::Component {
 public:
  ZR_COMPONENT(camorbit);
  static void describe(zr::ClassBuilder<camorbit>& c);

  zr::Handle<zr::Object> target;  // its position at start is the centre
  float speedMod = 0.9f;
  zr::Vec3 point{0};  // the centre, fixed at start

  void start() override;
  void update() override;
};

}  // namespace zorvo
