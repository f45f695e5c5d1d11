#pragma once
// Receiver for the door-opening event of boarding animations; the door itself does not move.
#include "platform/core/component.h"

namespace zorvo {

class enteringcar : public zr::Component {
 public:
  ZR_COMPONENT(enteringcar);
  static void describe(zr::ClassBuilder<enteringcar>& c);

  void opendoor();
};

}  // namespace zorvo
