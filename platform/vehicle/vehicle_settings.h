#pragma once
// Vehicle numbers, with units, apart from the behaviour that uses them. What each vehicle
// may differ in is its VehicleTuning (vehicle_tuning.h).
#include "platform/vehicle/vehicle_tuning.h"

namespace zr {

// Shared by every driving button of the game: how fast a held button's input rises and a
// released one's falls (input units per second).
struct VehicleSettings {
  float button_sensitivity = 15.0f;  // per second while held: full in 1/15 s
  float button_gravity = 8.0f;      // per second after release
  // The player's own choices (the settings screen): a factor on every steering input, and
  // steering by tilting the device where it has an accelerometer (the tilt itself is the
  // engine's DeviceTilt, device_tilt.h).
  float steer_sensitivity = 1.0f;  // 0.5..1.5
  bool tilt_steering = false;
};

// The one settings record of the game (the pedal buttons read it too).
VehicleSettings& vehicle_settings();

}  // namespace zr
