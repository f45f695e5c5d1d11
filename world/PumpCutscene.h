#pragma once
// The refuelling cut scene of a petrol pump. The pump's stop shows it; it plays for a few
// seconds and then hands the player back the driving camera, the controls and the vehicle.
#include "platform/core/component.h"

namespace zorvo {

class petrol_pump;

class PumpCutscene : public zr::Component {
 public:
  ZR_COMPONENT(PumpCutscene);

  zr::Handle<petrol_pump> pump;  // whose stopped vehicle is let go
  float duration = 4;            // scaled seconds

  static void describe(zr::ClassBuilder<PumpCutscene>& c);

  void on_enable() override;
  void release();

 private:
  zr::Routine play();
};

}  // namespace zorvo
