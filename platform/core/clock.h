#pragma once
// The frame clock: a pure function from real frame times to scaled time and fixed steps.
// Time is counted in integer nanoseconds so long runs never drift.
#include <cstdint>

namespace zr {

using Nanos = int64_t;

constexpr Nanos kNanosPerSecond = 1'000'000'000;
constexpr Nanos seconds_to_nanos(double s) {
  return static_cast<Nanos>(s * 1e9 + (s >= 0 ? 0.5 : -0.5));
}
constexpr double nanos_to_seconds(Nanos n) { return static_cast<double>(n) / 1e9; }

inline constexpr float kMaxTimeScale = 100;

struct ClockConfig {
  Nanos fixed_step = seconds_to_nanos(0.02);   // scaled seconds per physics step
  Nanos max_frame = seconds_to_nanos(1.0 / 3);  // real frame time is capped to this
  int max_steps_per_frame = 10;                 // keeps a slow frame from spiralling
};

// What one frame advances.
struct ClockTick {
  Nanos real_dt = 0;    // real frame time after the cap
  Nanos scaled_dt = 0;  // real_dt x time scale
  int fixed_steps = 0;  // physics steps to run this frame
  float interpolation = 0;  // leftover fraction of a fixed step, for smoothing draws
};

class Clock {
 public:
  explicit Clock(ClockConfig config = {}) : config_(config) {}

  ClockTick advance(Nanos real_frame_time);

  // Negative and NaN scales stop time; large ones are capped so a frame's scaled time
  // stays far from overflowing.
  void set_time_scale(float scale) { time_scale_ = scale > 0 ? (scale < kMaxTimeScale ? scale : kMaxTimeScale) : 0; }
  float time_scale() const { return time_scale_; }
  // A pause hold freezes scaled time like a scale of 0 without touching the scale, so
  // whatever set the scale finds it unchanged when the hold ends.
  void set_held(bool held) { held_ = held; }
  bool held() const { return held_; }

  Nanos real_time() const { return real_time_; }
  Nanos scaled_time() const { return scaled_time_; }
  Nanos fixed_time() const { return fixed_time_; }
  const ClockConfig& config() const { return config_; }

  // Scaled time at the start of the fixed step that is running (advances per step).
  void begin_fixed_step() { fixed_time_ += config_.fixed_step; }
  // Drops the part of a step left over from earlier frames, so the next fixed step falls a
  // whole step after now: a scene then steps in time with its own frames, whatever ran before.
  void restart_steps() { accumulator_ = 0; }

  // Everything advance() depends on, so a replay can start from where a run started.
  struct State {
    Nanos real = 0, scaled = 0, fixed = 0, accumulator = 0;
    float time_scale = 1;
    bool held = false;
  };
  State state() const { return {real_time_, scaled_time_, fixed_time_, accumulator_, time_scale_, held_}; }
  void restore(const State& s) {
    real_time_ = s.real;
    scaled_time_ = s.scaled;
    fixed_time_ = s.fixed;
    accumulator_ = s.accumulator;
    set_time_scale(s.time_scale);
    held_ = s.held;
  }

 private:
  ClockConfig config_;
  float time_scale_ = 1.0f;
  bool held_ = false;
  Nanos real_time_ = 0;
  Nanos scaled_time_ = 0;
  Nanos fixed_time_ = 0;
  Nanos accumulator_ = 0;
};

}  // namespace zr
