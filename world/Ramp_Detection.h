#pragma once
// A trigger before a ramp: the player's vehicle entering it starts the ramp's animation.
#include "platform/core/component.h"

namespace zorvo {

class Ramp_Detection : public zr::Component {
 public:
  ZR_COMPONENT(Ramp_Detection);

  zr::Handle<zr::Object> Ramp;  // whose animator is switched on

  static void describe(zr::ClassBuilder<Ramp_Detection>& c);
  void on_trigger_enter(zr::Collider& other) override;
};

}  // namespace zorvo
