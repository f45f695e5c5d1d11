#pragma once
// Pure driving rules: from the driver's inputs and the current speed to wheel forces.
#include "platform/vehicle/vehicle_settings.h"

namespace zr {

// What the driver asks for, each 0..1 (steer -1 left .. +1 right).
struct DriveInput {
  float throttle = 0;
  float brake = 0;
  float steer = 0;
  float handbrake = 0;
  float boost = 0;
};

struct DriveCommand {
  float engine_force = 0;     // N at the driven wheels; negative drives backwards
  float brake_force = 0;      // N over all wheels
  float handbrake_force = 0;  // N over the rear wheels (they get no drive meanwhile)
  float steer_angle = 0;      // degrees wanted at the front wheels, + is right
  bool reversing = false;
};

// forward_kmh is the signed speed along the vehicle's forward axis; wheelbase (m, front
// axle to rear axle) sets how much lock a turn at speed may take.
DriveCommand drive_command(const DriveInput& in, float forward_kmh, const VehicleTuning& t, float wheelbase = 2.0f);

// The front wheel lock (degrees) full steering gives at this speed: the full angle at
// walking pace, less at speed so that a full turn is no faster than the tuning's yaw rate
// (tan(angle) = rate * wheelbase / v) and asks no more than its sideways acceleration
// (tan(angle) = a * wheelbase / v^2). A steering tap then turns the rickshaw about as far
// at every town speed.
float steer_limit(float speed_kmh, const VehicleTuning& t, float wheelbase);

// Moves current towards target by at most max_delta.
float approach(float current, float target, float max_delta);

}  // namespace zr
