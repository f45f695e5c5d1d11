#pragma once
// How one vehicle drives: every number, its unit and the range it may take, in one table.
// Scene data sets them on a VehicleController ("tuning": {"max_speed": 70, ...}); a value
// outside its range stops the load with an error naming the file, object and field.
// docs/vehicle_tuning.md lists the same table for whoever picks each rickshaw's values.
#include <string>
#include <vector>

#include "platform/core/codec.h"

namespace zr {

struct VehicleTuning {
  float mass = 800.0f;                      // kg
  Vec3 center_of_mass{0.0f, -0.45f, 0.0f};  // m, local; kept low so turns do not tip it
  float engine_force = 4200.0f;             // N at the driven wheels, full throttle
  float reverse_ratio = 0.5f;               // share of the engine force when reversing
  float boost_multiplier = 1.5f;            // engine force factor at full boost
  float brake_force = 9000.0f;              // N over all wheels, full brake
  float handbrake_force = 12000.0f;         // N over the rear wheels
  float engine_braking = 1.6f;              // m/s^2 of slowing with neither pedal held, before air drag
  float rolling_resistance = 250.0f;        // N over all wheels at the speed limit, gas held
  float max_speed = 55.0f;                  // km/h forward
  float max_reverse_speed = 25.0f;          // km/h backward
  float reverse_threshold = 2.0f;           // km/h: below this the brake drives backwards
  float max_steer_angle = 32.0f;            // deg at walking pace
  float max_yaw_rate = 70.0f;               // deg/s: above walking pace the lock shrinks so a full turn is no faster
  float steer_lateral_accel = 16.0f;        // m/s^2: at speed the lock shrinks so a full turn asks no more
  float steer_time = 0.15f;                 // s from straight to full lock, and back
  float yaw_assist = 8.0f;                  // 1/s: how fast the turn rate is pulled to the one the front wheel sets
  float suspension_stiffness = 35.0f;       // 1/s^2 (newtons per metre per kg of chassis)
  float suspension_compression = 4.0f;      // damping while compressing, 1/s (per kg)
  float suspension_relaxation = 5.0f;       // damping while extending, 1/s (per kg)
  float suspension_rest_length = 0.35f;     // m
  float suspension_travel = 0.25f;          // m
  float max_suspension_force = 120000.0f;   // N per wheel
  float wheel_radius = 0.3f;                // m
  float grip = 2.2f;                        // tyre friction coefficient
  float roll_influence = 0.08f;             // 0..1: side forces applied this high up; low keeps it upright
  float linear_drag = 0.05f;                // per second
  float angular_drag = 0.6f;                // per second

  static void describe(RecordBuilder<VehicleTuning>& r);
};

// One row of the table: the field, its unit, the range a vehicle may take and what it does.
struct TuningField {
  const char* name;
  float VehicleTuning::*member;  // null for center_of_mass (a vector; each axis uses the range)
  const char* unit;
  float min, max;
  const char* meaning;
};
const std::vector<TuningField>& tuning_fields();

// The first value outside its range ("max_speed = 400 km/h is outside 20..160"), or "".
// The path names the field, for the load error.
struct TuningProblem {
  std::string field;
  std::string text;
  explicit operator bool() const { return !text.empty(); }
};
TuningProblem check_tuning(const VehicleTuning& t);

// Read like any record, then checked against the table.
template <>
struct CodecFor<VehicleTuning> {
  static const Codec* get();
};

}  // namespace zr
