#pragma once
// Marks the spot on the vehicle that door-side walkers head for and waiting figures watch.
// Both sides find it by type, so the marker lives in the hub.
#include "platform/core/component.h"

namespace zorvo {

class MovePosition : public zr::Component {
 public:
  ZR_COMPONENT(MovePosition);
  static void describe(zr::ClassBuilder<MovePosition>& c);
};

}  // namespace zorvo
