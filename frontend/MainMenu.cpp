/*
 * Passes its vehicle, speed and x to fe::showroom_frame every frame, sharing that code with
 * CameraRotator; only the braced numbers differ, {48, 48, 48, 2} there.
 */
#include "frontend/MainMenu.h"

#include "frontend/showroom_camera.h"

namespace zorvo {

void MainMenu::describe(zr::ClassBuilder<MainMenu>& c) {
  c.field("vehicleRoot", &MainMenu::vehicleRoot)
      .field("cameraRotateSpeed", &MainMenu::cameraRotateSpeed)
      .field("x", &MainMenu::x)
      .op("CarDoors", &MainMenu::CarDoors)
      .op("CarLights", &MainMenu::CarLights);
}

void MainMenu::update() { fe::showroom_frame(*this, vehicleRoot, cameraRotateSpeed, x, {50, 50, 60, 1}); }

}  // namespace zorvo
