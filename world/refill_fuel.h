#pragma once
// A fuel pickup in the street: touched by the player's vehicle it plays its effect, hides
// and comes back 5 seconds later. The refuel itself is the vehicle's ("Fuel" tag).
#include "platform/core/component.h"

namespace zorvo {

class refill_fuel : public zr::Component {
 public:
  ZR_COMPONENT(refill_fuel);

  static constexpr float kBackAfterSeconds = 5.0f;

  zr::Handle<zr::Object> sound;  // activated on pickup; plays when activated
  zr::Handle<zr::Object> coins;  // template copied at the pickup

  static void describe(zr::ClassBuilder<refill_fuel>& c);

  void again();
  void on_trigger_enter(zr::Collider& other) override;
};

}  // namespace zorvo
