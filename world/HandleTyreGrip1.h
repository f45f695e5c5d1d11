#pragma once
// Extra road holding for the player's vehicle, next to its vehicle controller: on every
// physics step a sideways grip force against sliding and a downforce growing with forward
// speed; with no wheel counted for more than 0.3 s, twice gravity instead.
// The wheel count is of the controller's wheel references, not of wheels touching ground.
#include <cstdint>

#include "platform/core/component.h"

namespace zorvo {

class HandleTyreGrip1 : public zr::Component {
 public:
  ZR_COMPONENT(HandleTyreGrip1);

  static constexpr float kAirborneAfter = 0.3f;  // seconds with no wheel before extra gravity

  float unstableTime = 0;   // seconds with fewer than four wheels
  float airTime = 0;        // seconds with no wheel
  int32_t tiresOnGround = 0;
  float xVel = 0;           // sideways speed in the vehicle's frame, last step
  float tireGrip = 1000;
  float downforce = 55000;
  float zVel = 0;           // forward speed in the vehicle's frame, last step

  static void describe(zr::ClassBuilder<HandleTyreGrip1>& c);

  void start() override;
  void update() override;
  void fixed_update() override;
};

}  // namespace zorvo
