#pragma once
// Records a run as it is played: each frame's real length, every press, release and slider
// drag as the control it reached, focus changes, the device's tilt, and a state hash every
// second of real time. The game decides when a run begins and ends and what its state is.
//
// Inputs that land between two frames (a window's events, the self-playing demo) and inputs
// inside a frame's input step are told apart, so a replay applies each where it happened.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/replay/recording.h"
#include "platform/ui/pointer.h"

namespace zr::replay {

class Recorder : public EngineSystem, public ui::InputTap {
 public:
  explicit Recorder(Engine& engine);
  ~Recorder() override;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // The game's state in one number (vehicle, fare, coins, timer); called after a frame.
  void set_state_hash(std::function<uint64_t()> f) { state_hash_ = std::move(f); }
  // The player's vehicle for the track a ghost follows: false when there is none yet.
  void set_track(std::function<bool(TrackPoint&)> f) { track_ = std::move(f); }

  // Starts a run whose first frame is the engine's next one. The header's clock is filled
  // in here when the caller left it at its default.
  void begin(Header header);
  bool recording() const { return active_; }
  // Ends the run after the frame that just ran.
  Recording finish(Outcome outcome, double run_seconds);
  void cancel() { active_ = false; }

  // Something the replay could not reproduce happened (a console command): the run is
  // kept out of the replay files. The first reason is kept.
  void spoil(std::string reason);
  const std::string& spoiled() const { return spoiled_; }

  // Window events, between frames.
  void note(InputKind kind);

  const Recording& so_far() const { return rec_; }

  // ---- engine and UI hooks ----
  void after_late_update() override;
  void pressed(Object& control, const PointerEvent& e, bool down, bool click) override;
  void slid(Object& slider, float value) override;

 private:
  uint32_t control_index(Object& control);
  void add(Input in);
  uint32_t run_frame() const;
  bool in_frame() const;

  Engine& engine_;
  std::function<uint64_t()> state_hash_;
  std::function<bool(TrackPoint&)> track_;
  Nanos start_scaled_ = 0;
  Nanos next_track_ = 0;
  bool active_ = false;
  Recording rec_;
  std::unordered_map<std::string, uint32_t> control_ids_;
  int64_t base_frame_ = 0;    // the engine's frame count when the run began
  int64_t closed_frame_ = 0;  // the last engine frame whose end we saw
  Nanos last_real_ = 0;
  Nanos start_real_ = 0;
  uint32_t next_second_ = 1;
  float last_tilt_ = 0;
  std::string spoiled_;
};

}  // namespace zr::replay
