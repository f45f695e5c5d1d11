#pragma once
// The render scale chosen by the frame rate ("auto" quality): the 3D scene's resolution
// steps down while frames come late and back up while they come on time, with a band in
// between where nothing changes so it never flickers between two sizes. A step up that
// soon proves too slow makes the next try wait twice as long.
#include <cstdint>

namespace zr {

struct AutoScaleTuning {
  double target_fps = 60;
  double slow = 1.2;        // frames this much longer than the target's are late
  double on_time = 1.06;    // frames within this of the target's are on time
  double down_after = 1.0;  // seconds of late frames before a step down
  double up_after = 3.0;    // seconds of on-time frames before a step up (first try)
  double up_after_max = 48.0;
  double failed_within = 4.0;  // a step down this soon after a step up means that try failed
  float step = 0.1f;
  float min_scale = 0.5f, max_scale = 1.0f;
};

class AutoRenderScale {
 public:
  explicit AutoRenderScale(AutoScaleTuning tuning = {}, float start = 1.0f);

  // One frame's time from the start of the last one, in milliseconds; returns the scale to
  // draw the next frame at.
  float observe(double frame_ms);
  float scale() const { return scale_; }
  // Starts judging afresh at this scale (after the player changed a setting).
  void reset(float scale);
  void set_target_fps(double fps);
  const AutoScaleTuning& tuning() const { return tuning_; }
  double up_wait() const { return up_wait_; }

 private:
  AutoScaleTuning tuning_;
  float scale_ = 1;
  double smoothed_ms_ = 0;
  double late_s_ = 0, on_time_s_ = 0;
  double since_up_s_ = 1e9;  // seconds since the last step up
  double up_wait_ = 0;
};

}  // namespace zr
