#pragma once
// Vehicle numbers, with units, apart from the behaviour that uses them.
#include "platform/core/codec.h"

namespace zr {

// Shared by every driving button of the game: how fast a held button's input rises and a
// released one's falls (input units per second).
struct VehicleSettings {
  float button_sensitivity = 3.0f;  // per second while held
  float button_gravity = 5.0f;      // per second after release
};

// The one settings record of the game (the pedal buttons read it too).
VehicleSettings& vehicle_settings();

// How one vehicle drives. Forces in newtons, lengths in metres, angles in degrees.
struct VehicleTuning {
  float mass = 800.0f;                     // kg
  Vec3 center_of_mass{0.0f, -0.45f, 0.0f};  // m, local; kept low so turns do not tip it
  float engine_force = 4200.0f;            // N at the driven wheels, full throttle
  float reverse_ratio = 0.5f;              // share of the engine force when reversing
  float boost_multiplier = 1.5f;           // engine force factor at full boost
  float brake_force = 9000.0f;             // N over all wheels, full brake
  float handbrake_force = 12000.0f;        // N over the rear wheels
  float rolling_resistance = 250.0f;       // N over all wheels when coasting
  float max_speed = 90.0f;                 // km/h forward
  float max_reverse_speed = 25.0f;         // km/h backward
  float reverse_threshold = 2.0f;          // km/h: below this the brake drives backwards
  float max_steer_angle = 32.0f;           // deg at walking pace
  float high_speed_steer = 0.35f;          // share of the steer angle left at max speed
  float steer_speed = 4.0f;                // steer input units per second
  float suspension_stiffness = 35.0f;      // 1/s^2 (newtons per metre per kg of chassis)
  float suspension_compression = 4.0f;     // damping while compressing, 1/s (per kg)
  float suspension_relaxation = 5.0f;      // damping while extending, 1/s (per kg)
  float suspension_rest_length = 0.35f;    // m
  float suspension_travel = 0.25f;         // m
  float max_suspension_force = 120000.0f;  // N per wheel
  float wheel_radius = 0.3f;               // m
  float grip = 2.2f;                       // tyre friction coefficient
  float roll_influence = 0.08f;            // 0..1: side forces applied this high up; low keeps it upright
  float linear_drag = 0.05f;               // per second
  float angular_drag = 0.6f;               // per second

  static void describe(RecordBuilder<VehicleTuning>& r) {
    r.field("mass", &VehicleTuning::mass)
        .field("center_of_mass", &VehicleTuning::center_of_mass)
        .field("engine_force", &VehicleTuning::engine_force)
        .field("reverse_ratio", &VehicleTuning::reverse_ratio)
        .field("boost_multiplier", &VehicleTuning::boost_multiplier)
        .field("brake_force", &VehicleTuning::brake_force)
        .field("handbrake_force", &VehicleTuning::handbrake_force)
        .field("rolling_resistance", &VehicleTuning::rolling_resistance)
        .field("max_speed", &VehicleTuning::max_speed)
        .field("max_reverse_speed", &VehicleTuning::max_reverse_speed)
        .field("reverse_threshold", &VehicleTuning::reverse_threshold)
        .field("max_steer_angle", &VehicleTuning::max_steer_angle)
        .field("high_speed_steer", &VehicleTuning::high_speed_steer)
        .field("steer_speed", &VehicleTuning::steer_speed)
        .field("suspension_stiffness", &VehicleTuning::suspension_stiffness)
        .field("suspension_compression", &VehicleTuning::suspension_compression)
        .field("suspension_relaxation", &VehicleTuning::suspension_relaxation)
        .field("suspension_rest_length", &VehicleTuning::suspension_rest_length)
        .field("suspension_travel", &VehicleTuning::suspension_travel)
        .field("max_suspension_force", &VehicleTuning::max_suspension_force)
        .field("wheel_radius", &VehicleTuning::wheel_radius)
        .field("grip", &VehicleTuning::grip)
        .field("roll_influence", &VehicleTuning::roll_influence)
        .field("linear_drag", &VehicleTuning::linear_drag)
        .field("angular_drag", &VehicleTuning::angular_drag);
  }
};

}  // namespace zr
