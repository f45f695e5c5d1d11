#pragma once
// Plays a recording back on an engine whose scene was loaded from the recording's header:
// each frame gets its recorded real length, every input reaches the control it reached
// then (found again by its path), and after each frame that has a recorded state hash the
// hash is taken again. The first second whose hash differs ends the replay and is named.
// Nothing recorded about the state is ever put back: the run is simulated from its inputs.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "platform/replay/recording.h"

namespace zr::replay {

class Replayer : public EngineSystem {
 public:
  explicit Replayer(Engine& engine) : engine_(engine) {}
  // A recording to play from its first frame (a copy is kept); the state hash to check.
  void load(Recording recording, std::function<uint64_t()> state_hash);

  // Window events (focus lost, gained, background, foreground) go to the caller, which
  // plays them as the window would.
  void set_window_events(std::function<void(InputKind)> f) { window_events_ = std::move(f); }

  // Applies what came before the first frame; call once, after the scene is loaded.
  void begin();
  // Runs the next recorded frame, then what came between it and the one after; false once
  // the recording is done or the run went another way (then problem() says how).
  bool step();
  bool finished() const { return next_ >= rec_.frame_nanos.size(); }
  uint32_t frames_played() const { return next_; }
  // Empty while the replay matches the recording.
  const std::string& problem() const { return problem_; }
  // The first second whose state differed, if one did.
  std::optional<uint32_t> first_different_second() const { return different_second_; }
  // After the last frame: whether the end state matched too.
  bool end_matches() const { return end_matches_; }

  void before_update() override;
  void after_late_update() override;
  void scene_unloading() override;

 private:
  void apply(const Input& in);
  void apply_until(bool in_frame);
  void diverge(std::string why);

  Engine& engine_;
  Recording rec_;
  std::function<uint64_t()> state_hash_;
  std::function<void(InputKind)> window_events_;
  uint32_t next_ = 0;     // the run frame to play next
  size_t input_ = 0;      // next input to apply
  size_t hash_ = 0;       // next hash mark to check
  bool in_step_ = false;
  // A run left for another scene ended as that scene began to unload: its end state is
  // taken there, as the recorder took it.
  std::optional<uint64_t> unload_hash_;
  bool end_matches_ = false;
  std::string problem_;
  std::optional<uint32_t> different_second_;
};

}  // namespace zr::replay
