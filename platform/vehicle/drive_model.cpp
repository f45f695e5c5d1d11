#include "platform/vehicle/drive_model.h"

#include <algorithm>
#include <cmath>

namespace zr {

namespace {
float clamp01(float v) { return std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f); }
}  // namespace

DriveCommand drive_command(const DriveInput& raw, float v, const VehicleTuning& t) {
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
  if (c.engine_force == 0 && c.brake_force == 0) c.brake_force = t.rolling_resistance;
  c.handbrake_force = in.handbrake * t.handbrake_force;

  const float speed_share = t.max_speed > 0 ? std::clamp(std::fabs(v) / t.max_speed, 0.0f, 1.0f) : 0.0f;
  const float steer_scale = 1.0f + (t.high_speed_steer - 1.0f) * speed_share;
  c.steer_angle = in.steer * t.max_steer_angle * steer_scale;
  return c;
}

float approach(float current, float target, float max_delta) {
  if (max_delta < 0) max_delta = 0;
  if (target > current) return std::min(target, current + max_delta);
  return std::max(target, current - max_delta);
}

}  // namespace zr
