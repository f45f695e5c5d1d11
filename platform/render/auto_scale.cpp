#include "platform/render/auto_scale.h"

#include <algorithm>
#include <cmath>

namespace zr {

AutoRenderScale::AutoRenderScale(AutoScaleTuning tuning, float start) : tuning_(tuning) { reset(start); }

void AutoRenderScale::reset(float scale) {
  scale_ = std::clamp(scale, tuning_.min_scale, tuning_.max_scale);
  smoothed_ms_ = 0;
  late_s_ = on_time_s_ = 0;
  since_up_s_ = 1e9;
  up_wait_ = tuning_.up_after;
}

void AutoRenderScale::set_target_fps(double fps) {
  if (fps > 0) tuning_.target_fps = fps;
}

float AutoRenderScale::observe(double frame_ms) {
  // A hitch (loading, a dragged window) says nothing about the picture's size.
  if (!(frame_ms > 0) || frame_ms > 250) return scale_;
  // A short average: one late frame is not a slow machine.
  smoothed_ms_ = smoothed_ms_ <= 0 ? frame_ms : smoothed_ms_ * 0.8 + frame_ms * 0.2;
  const double s = frame_ms / 1000.0;
  since_up_s_ += s;
  const double target_ms = 1000.0 / tuning_.target_fps;
  if (smoothed_ms_ > target_ms * tuning_.slow) {
    on_time_s_ = 0;
    late_s_ += s;
    if (late_s_ >= tuning_.down_after && scale_ > tuning_.min_scale + 1e-4f) {
      if (since_up_s_ < tuning_.failed_within) up_wait_ = std::min(up_wait_ * 2, tuning_.up_after_max);
      scale_ = std::max(tuning_.min_scale, scale_ - tuning_.step);
      late_s_ = 0;
      smoothed_ms_ = 0;  // judge the new size on its own frames
    }
  } else if (smoothed_ms_ <= target_ms * tuning_.on_time) {
    late_s_ = 0;
    on_time_s_ += s;
    if (on_time_s_ >= up_wait_ && scale_ < tuning_.max_scale - 1e-4f) {
      scale_ = std::min(tuning_.max_scale, scale_ + tuning_.step);
      on_time_s_ = 0;
      since_up_s_ = 0;
      smoothed_ms_ = 0;
    }
  } else {
    late_s_ = on_time_s_ = 0;
  }
  // Steps land on whole tenths, however the additions round.
  scale_ = std::round(scale_ * 100.0f) / 100.0f;
  return scale_;
}

}  // namespace zr
