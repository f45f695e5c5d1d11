#pragma once
// Lays the guidance arrow's model flat, pointing along the ground the way its parent (the
// arrow) faces, and tips its face part of the way towards the camera. A cone seen end-on
// reads as a ball and a flat arrow seen from a low chase camera as a bar; tipped, the
// outline shows ahead, behind and to the sides alike.
#include "platform/core/component.h"

namespace zorvo {

class FlatArrow : public zr::Component {
 public:
  ZR_COMPONENT(FlatArrow);
  static void describe(zr::ClassBuilder<FlatArrow>& c);

  // 0: lies flat; 1: faces the camera fully (then pointing at the camera reads poorly).
  float tip_to_camera = 0.55f;
  // How far the street lies below the arrow, metres: on screen the arrow points the way the
  // street there leads.
  float height = 2.6f;

  // After the per-frame calls, so it sees where the arrow turned this frame.
  void late_update() override;

 private:
  zr::Vec3 way_{0, 0, 1};  // along the ground; kept when the arrow points straight down
};

}  // namespace zorvo
