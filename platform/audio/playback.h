#pragma once
// Whether a sound is still playing, as a function of the time it was started, paused and
// resumed. Audio plays in real (unscaled) seconds: that is what the device does, so the
// silent back end and the speakers agree, and a ring keeps ringing while the game is
// frozen at time scale 0.
namespace zr::audio {

class Playback {
 public:
  void start(double now, double length, bool loop);
  void stop() { state_ = State::Stopped; }
  void pause(double now);
  void resume(double now);

  bool is_playing(double now) const;  // started, not paused, not stopped, and not past the end
  bool is_paused() const { return state_ == State::Paused; }
  // Seconds into the clip (wrapped for a loop; the length once finished).
  double position(double now) const;
  double length() const { return length_; }
  bool loop() const { return loop_; }
  // Turning the loop off lets the pass under way finish.
  void set_loop(bool loop, double now);
  // Clip seconds per real second (the pitch: 2 plays an octave up and twice as fast).
  void set_rate(double rate, double now);
  double rate() const { return rate_; }

 private:
  enum class State { Stopped, Playing, Paused };
  double elapsed(double now) const;
  State state_ = State::Stopped;
  double started_ = 0;  // time at which position 0 would have been, at the present rate
  double paused_at_ = 0;
  double length_ = 0;
  bool loop_ = false;
  double rate_ = 1;
};

}  // namespace zr::audio
