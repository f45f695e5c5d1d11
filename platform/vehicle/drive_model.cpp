#include "platform/vehicle/drive_model.h"

#include <algorithm>
#include <cmath>

namespace zr {

namespace {
float clamp01(float v) { return std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f); }
}  // namespace

float steer_limit(float speed_kmh, const VehicleTuning& t, float wheelbase) {
  const float v = std::isfinite(speed_kmh) ? std::fabs(speed_kmh) / 3.6f : 0.0f;
  const float l = std::isfinite(wheelbase) && wheelbase > 0.1f ? wheelbase : 0.1f;
  if (v < 0.1f) return t.max_steer_angle;
  // The lock that turns at the most yaw rate (v tan(angle) / l), and the one that asks the
  // most sideways acceleration (v^2 tan(angle) / l): whichever is smaller.
  const float yaw = std::atan(t.max_yaw_rate * 3.14159265f / 180.0f * l / v);
  const float lateral = std::atan(t.steer_lateral_accel * l / (v * v));
  return std::clamp(std::min(yaw, lateral) * 180.0f / 3.14159265f, 0.0f, t.max_steer_angle);
}

DriveCommand drive_command(const DriveInput& raw, float v, const VehicleTuning& t, float wheelbase) {
  DriveInput in{clamp01(raw.throttle), clamp01(raw.brake), std::clamp(std::isfinite(raw.steer) ? raw.steer : 0.0f, -1.0f, 1.0f),
                clamp01(raw.handbrake), clamp01(raw.boost)};
  if (!std::isfinite(v)) v = 0;
  DriveCommand c;
  const float boost = 1.0f + in.boost * (t.boost_multiplier - 1.0f);
  if (v > -t.reverse_threshold) {
    // Rolling forwards or standing: the brake pedal brakes, until nearly stopped, then it
    // becomes reverse (as long as the driver is not also on the throttle).
    if (in.brake > 0 && in.throttle == 0 && v < t.reverse_threshold) {
      c.engine_force = -in.brake * t.engine_force * t.reverse_ratio;
      c.reversing = true;
    } else {
      c.engine_force = in.throttle * t.engine_force * boost;
      c.brake_force = in.brake * t.brake_force;
    }
  } else {
    // Rolling backwards: the brake pedal keeps reversing, the throttle brakes first.
    c.reversing = true;
    c.engine_force = -in.brake * t.engine_force * t.reverse_ratio;
    c.brake_force = in.throttle * t.brake_force;
  }
  if (c.engine_force > 0 && v >= t.max_speed) c.engine_force = 0;
  if (c.engine_force < 0 && v <= -t.max_reverse_speed) c.engine_force = 0;
  if (in.throttle == 0 && in.brake == 0)
    c.brake_force = t.engine_braking * t.mass;  // off both pedals the engine holds it back
  else if (c.engine_force == 0 && c.brake_force == 0)
    c.brake_force = t.rolling_resistance;  // gas held at the speed limit
  c.handbrake_force = in.handbrake * t.handbrake_force;
  c.steer_angle = in.steer * steer_limit(v, t, wheelbase);
  return c;
}

float approach(float current, float target, float max_delta) {
  if (max_delta < 0) max_delta = 0;
  if (target > current) return std::min(target, current + max_delta);
  return std::max(target, current - max_delta);
}

}  // namespace zr
