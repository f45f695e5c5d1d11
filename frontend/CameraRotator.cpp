/*
 * Hands each frame to fe::showroom_frame with this component's vehicle, speed and x; the braced
 * numbers set it apart from MainMenu, which calls it too.
 */
#include "frontend/CameraRotator.h"

#include "frontend/showroom_camera.h"

namespace zorvo {

void CameraRotator::describe(zr::ClassBuilder<CameraRotator>& c) {
  c.field("vehicleRoot", &CameraRotator::vehicleRoot)
      .field("cameraRotateSpeed", &CameraRotator::cameraRotateSpeed)
      .field("x", &CameraRotator::x);
}

void CameraRotator::update() { fe::showroom_frame(*this, vehicleRoot, cameraRotateSpeed, x, {48, 48, 48, 2}); }

}  // namespace zorvo
