#include "platform/window/frame_pacer.h"

#include <thread>

namespace zr {

double FramePacer::tick() {
  const auto now = Clock::now();
  double dt = min_frame_ > 0 ? min_frame_ : 1.0 / 60.0;
  if (started_) dt = std::chrono::duration<double>(now - last_).count();
  started_ = true;
  last_ = now;
  return dt;
}

void FramePacer::wait(bool vsync_active) {
  if (vsync_active || min_frame_ <= 0 || !started_) return;
  const auto deadline = last_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(min_frame_));
  // Sleep most of the gap, spin the last bit: sleep granularity is coarse on some systems.
  const auto spin = std::chrono::microseconds(1500);
  auto now = Clock::now();
  if (deadline - now > spin) std::this_thread::sleep_for(deadline - now - spin);
  while (Clock::now() < deadline) std::this_thread::yield();
}

}  // namespace zr
