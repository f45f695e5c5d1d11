#pragma once
// The garage's showroom camera: turns slowly around the vehicle, follows a drag and zooms
// in to 50 degrees while the pointer is held, widening back to 60 on release.
#include "platform/core/component.h"

namespace zorvo {

class MainMenu : public zr::Component {
 public:
  ZR_COMPONENT(MainMenu);
  zr::Handle<zr::Object> vehicleRoot;
  float cameraRotateSpeed = 5;
  float x = 0;
  static void describe(zr::ClassBuilder<MainMenu>& c);

  void update() override;
  void CarDoors() {}
  void CarLights() {}
};

}  // namespace zorvo
