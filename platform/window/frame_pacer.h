#pragma once
// Measures real frame times and, when vsync is off, sleeps so frames do not run faster
// than the cap (a laptop fan should not spin up on the main menu).
#include <chrono>

namespace zr {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FramePacer(double cap_fps = 120.0) { set_cap(cap_fps); }
  // 0 or less disables the cap.
  void set_cap(double fps) { min_frame_ = fps > 0 ? 1.0 / fps : 0.0; }
  double cap_seconds() const { return min_frame_; }

  // Call once per frame before simulating it: returns the real seconds since the previous
  // call (the first call returns one cap interval, or 1/60 s without a cap).
  double tick();
  // Call after presenting: sleeps away what is left of the cap interval (when capped).
  void wait(bool vsync_active);

 private:
  double min_frame_ = 0;
  bool started_ = false;
  Clock::time_point last_{};  // the latest tick, where this frame's cap interval starts
};

}  // namespace zr
