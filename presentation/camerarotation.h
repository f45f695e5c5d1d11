#pragma once
// A look-around camera turned by dragging the pointer.
#include "platform/core/component.h"

namespace zorvo {

class camerarotation : public zr::Component {
 public:
  ZR_COMPONENT(camerarotation);
  static void describe(zr::ClassBuilder<camerarotation>& c);

  void update() override;
};

}  // namespace zorvo
