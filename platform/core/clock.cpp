#include "platform/core/clock.h"

#include <algorithm>
#include <cmath>

namespace zr {

ClockTick Clock::advance(Nanos real_frame_time) {
  ClockTick tick;
  tick.real_dt = std::clamp<Nanos>(real_frame_time, 0, config_.max_frame);
  tick.scaled_dt = static_cast<Nanos>(std::llround(static_cast<double>(tick.real_dt) * (held_ ? 0.0f : time_scale_)));
  real_time_ += tick.real_dt;
  scaled_time_ += tick.scaled_dt;
  accumulator_ += tick.scaled_dt;
  while (accumulator_ >= config_.fixed_step && tick.fixed_steps < config_.max_steps_per_frame) {
    accumulator_ -= config_.fixed_step;
    ++tick.fixed_steps;
  }
  // Steps that did not fit are dropped rather than carried: a hitch must not replay later.
  if (accumulator_ >= config_.fixed_step) accumulator_ %= config_.fixed_step;
  tick.interpolation = static_cast<float>(static_cast<double>(accumulator_) / static_cast<double>(config_.fixed_step));
  return tick;
}

}  // namespace zr
