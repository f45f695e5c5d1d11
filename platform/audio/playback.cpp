/*
 * Derives a clip's position from the times passed in, with no timer or update step. The position
 * rests on (now - started_) * rate_, so resuming, changing the rate and ending a loop shift
 * started_ to keep the sound where it was. Callers must take every `now` from the same clock.
 */
#include "platform/audio/playback.h"

#include <cmath>

namespace zr::audio {

void Playback::start(double now, double length, bool loop) {
  state_ = State::Playing;
  started_ = now;
  length_ = length > 0 ? length : 0;
  loop_ = loop;
}

void Playback::pause(double now) {
  if (state_ != State::Playing || !is_playing(now)) return;
  state_ = State::Paused;
  paused_at_ = now;
}

void Playback::resume(double now) {
  if (state_ != State::Paused) return;
  started_ += now - paused_at_;
  state_ = State::Playing;
}

void Playback::set_loop(bool loop, double now) {
  // Drops the finished passes: 7 s into a 2 s loop at rate 1, started_ moves on by 6 s and 1 s is
  // left to play.
  if (loop_ && !loop && state_ != State::Stopped && length_ > 0) {
    double e = elapsed(now);
    started_ += (e - std::fmod(e, length_)) / rate_;
  }
  loop_ = loop;
}

void Playback::set_rate(double rate, double now) {
  if (!(rate > 0.01)) rate = 0.01;  // also catches NaN: a stalled clip would never end
  if (rate == rate_) return;
  double e = elapsed(now);
  rate_ = rate;
  // A paused clip is measured at paused_at_, because resume later adds the whole pause to
  // started_.
  double t = state_ == State::Paused ? paused_at_ : now;
  started_ = t - e / rate_;
}

double Playback::elapsed(double now) const {
  double e = ((state_ == State::Paused ? paused_at_ : now) - started_) * rate_;
  return e > 0 ? e : 0;
}

bool Playback::is_playing(double now) const {
  if (state_ != State::Playing || length_ <= 0) return false;
  return loop_ || elapsed(now) < length_;
}

double Playback::position(double now) const {
  if (state_ == State::Stopped || length_ <= 0) return 0;
  double e = elapsed(now);
  if (loop_) return std::fmod(e, length_);
  return e < length_ ? e : length_;
}

}  // namespace zr::audio
