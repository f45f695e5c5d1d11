/*
 * Adds four component types to the global registry in one call; a further vehicle component needs
 * its own line here.
 */
#include "platform/vehicle/register.h"

#include "platform/vehicle/driving_controls.h"
#include "platform/vehicle/follow_camera.h"
#include "platform/vehicle/smooth_follow_camera.h"
#include "platform/vehicle/vehicle_controller.h"

namespace zr {

void register_vehicle_components() {
  auto& r = Registry::global();
  r.add<DrivingControls>();
  r.add<VehicleController>();
  r.add<FollowCamera>();
  r.add<SmoothFollowCamera>();
}

}  // namespace zr
