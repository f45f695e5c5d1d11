#pragma once
// "Press GAS to drive on": when the game lifts the gas pedal from under a held key or
// thumb (the passenger boards, the fare ends) and the player lets go before the fare's
// hold ends, the rickshaw waits for a new press. The hint shows until that press; a key
// or thumb held through the hold simply drives on.
#include "platform/core/component.h"

namespace zorvo {

class DriveOnHint : public zr::Component {
 public:
  ZR_COMPONENT(DriveOnHint);
  static void describe(zr::ClassBuilder<DriveOnHint>& c);

  zr::Handle<zr::Object> Hint;  // the line shown while the gas waits for a new press

  void update() override;
};

}  // namespace zorvo
