/*
 * Checks the vehicle model's pure functions with plain numbers, without an engine or scene. Pedal
 * inputs and a signed speed go through drive_command, and the resulting forces are compared with
 * values derived from a default VehicleTuning, so retuning moves the expectations too. The
 * steering test recomputes yaw rate and sideways acceleration from the returned angle, then ties
 * that angle to steer_limit. The last test covers the clamped stepping of approach.
 */
#include "platform/vehicle/drive_model.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace zr {
namespace {

TEST(DriveModel, PedalsByDirectionOfTravel) {
  const VehicleTuning t;
  struct Case {
    const char* name;
    // Order matters in the rows' braces: throttle, brake, steer, handbrake, boost.
    DriveInput in;
    // Signed speed: negative means rolling backwards, which swaps the pedals' roles.
    float kmh;
    // Engine force carries the direction, negative for reverse; brake force is a magnitude and
    // stays positive either way.
    float engine, brake;
    bool reversing;
  };
  const float E = t.engine_force, B = t.brake_force, R = t.engine_force * t.reverse_ratio;
  const std::vector<Case> cases = {
      {"throttle from rest", {1, 0, 0, 0, 0}, 0, E, 0, false},
      {"half throttle", {0.5f, 0, 0, 0, 0}, 20, E / 2, 0, false},
      {"boost adds force", {1, 0, 0, 0, 1}, 20, E * t.boost_multiplier, 0, false},
      {"brake while rolling forward", {0, 1, 0, 0, 0}, 30, 0, B, false},
      {"brake when nearly stopped reverses", {0, 1, 0, 0, 0}, 0.5f, -R, 0, true},
      {"brake while rolling back keeps reversing", {0, 0.5f, 0, 0, 0}, -10, -R / 2, 0, true},
      {"throttle while rolling back brakes", {1, 0, 0, 0, 0}, -10, 0, B, true},
      {"both pedals at rest: throttle wins, brake holds", {1, 1, 0, 0, 0}, 0, E, B, false},
      {"no drive above top speed", {1, 0, 0, 0, 0}, t.max_speed, 0, t.rolling_resistance, false},
      {"no drive beyond reverse speed", {0, 1, 0, 0, 0}, -t.max_reverse_speed - 1, 0, t.rolling_resistance, true},
      {"off both pedals the engine brakes", {0, 0, 0, 0, 0}, 40, 0, t.engine_braking * t.mass, false},
      {"engine braking rolling back too", {0, 0, 0, 0, 0}, -10, 0, t.engine_braking * t.mass, true},
      {"inputs are clamped", {3, 0, 0, 0, 0}, 10, E, 0, false},
      {"bad numbers count as none", {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 0}, 10, 0, t.engine_braking * t.mass, false},
  };
  for (const auto& c : cases) {
    const DriveCommand d = drive_command(c.in, c.kmh, t);
    EXPECT_FLOAT_EQ(d.engine_force, c.engine) << c.name;
    EXPECT_FLOAT_EQ(d.brake_force, c.brake) << c.name;
    EXPECT_EQ(d.reversing, c.reversing) << c.name;
  }
}

TEST(DriveModel, SteeringNarrowsWithSpeedAndHandbrakeScales) {
  const VehicleTuning t;
  const float L = 2.0f;
  EXPECT_FLOAT_EQ(drive_command({0, 0, 1, 0, 0}, 0, t, L).steer_angle, t.max_steer_angle);
  EXPECT_FLOAT_EQ(drive_command({0, 0, -1, 0, 0}, 0, t, L).steer_angle, -t.max_steer_angle);
  // At town speeds a full turn is the tuned yaw rate, v tan(angle) / L; nearer the top it
  // asks the tuned sideways acceleration, v^2 tan(angle) / L; never more of either.
  for (float kmh : {20.0f, 36.0f, -36.0f, 60.0f, 72.0f}) {
    // The tuning limits are in metres per second, so 36 km/h becomes 10 m/s; the sign survives for
    // the reverse case.
    const float v = kmh / 3.6f;
    const float angle = drive_command({0, 0, 1, 0, 0}, kmh, t, L).steer_angle;
    const float yaw = std::fabs(v) * std::tan(glm::radians(angle)) / L;
    const float lateral = v * v * std::tan(glm::radians(angle)) / L;
    EXPECT_LE(yaw, glm::radians(t.max_yaw_rate) * 1.0001f) << kmh;
    EXPECT_LE(lateral, t.steer_lateral_accel * 1.0001f) << kmh;
    const bool yaw_bound = std::fabs(yaw - glm::radians(t.max_yaw_rate)) < 1e-3f;
    // Lateral acceleration is speed times yaw rate, so the limits cross where speed equals
    // steer_lateral_accel divided by max_yaw_rate in radians. Retuning either one moves that
    // crossover, and the 50 km/h split below must still separate the sampled speeds.
    const bool lateral_bound = std::fabs(lateral - t.steer_lateral_accel) < 1e-2f;
    EXPECT_TRUE(yaw_bound || lateral_bound) << kmh << " km/h: one of the limits sets the lock";
    EXPECT_EQ(lateral_bound, std::fabs(kmh) > 50) << kmh << " km/h";
    EXPECT_FLOAT_EQ(steer_limit(kmh, t, L), angle);
  }
  EXPECT_GT(steer_limit(36, t, L), steer_limit(72, t, L));
  // An unusable speed yields full lock, not a NaN angle.
  EXPECT_FLOAT_EQ(steer_limit(std::numeric_limits<float>::quiet_NaN(), t, L), t.max_steer_angle);
  EXPECT_FLOAT_EQ(drive_command({0, 0, 0, 0.5f, 0}, 10, t).handbrake_force, t.handbrake_force / 2);
}

TEST(DriveModel, ApproachStopsAtTarget) {
  EXPECT_FLOAT_EQ(approach(0, 1, 0.25f), 0.25f);
  // A full step would reach 1.15, so the result is held at the target.
  EXPECT_FLOAT_EQ(approach(0.9f, 1, 0.25f), 1);
  EXPECT_FLOAT_EQ(approach(0, -1, 0.25f), -0.25f);
  EXPECT_FLOAT_EQ(approach(-0.1f, -0.2f, 0.5f), -0.2f);
  // A negative step counts as no movement; it must not back away from the target.
  EXPECT_FLOAT_EQ(approach(0.3f, 1, -1), 0.3f);
}

}  // namespace
}  // namespace zr
