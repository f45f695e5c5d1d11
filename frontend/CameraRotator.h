#pragma once
// The other showroom camera: like MainMenu, but a held drag turns twice a frame and the
// view settles at 48 degrees, held or not.
#include "platform/core/component.h"

namespace zorvo {

class CameraRotator : public zr::Component {
 public:
  ZR_COMPONENT(CameraRotator);
  zr::Handle<zr::Object> vehicleRoot;
  float cameraRotateSpeed = 5;
  float x = 0;
  static void describe(zr::ClassBuilder<CameraRotator>& c);

  void update() override;
};

}  // namespace zorvo
