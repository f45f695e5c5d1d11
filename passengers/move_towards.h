#pragma once
// One seating step, called from the scene: face the seat and shuffle towards it.
#include "platform/core/component.h"

namespace zorvo {

class move_towards : public zr::Component {
 public:
  ZR_COMPONENT(move_towards);
  static void describe(zr::ClassBuilder<move_towards>& c);

  zr::Handle<zr::Object> target;

  void sitInCar();
};

}  // namespace zorvo
