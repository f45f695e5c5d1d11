#pragma once
// Every run of a level, recorded as it is played. When the gameplay scene loads, a run
// begins (its header taken from the store, the screen and the clock as the scene began);
// when the complete or fail panel shows, or the scene is left, it ends and is written to
// the data folder: the last run of each level, and the best completed one.
//   replays/career-03-last.zrrun   replays/career-03-best.zrrun   (levels counted from 1)
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/replay/recorder.h"
#include "platform/replay/recording.h"

namespace zr {

inline constexpr const char* kGameVersion = "0.1.0";

// This executable and the content it runs on.
replay::BuildIdentity this_build();

// The player's own numbers the vehicle reads beside the store (steering, tilt).
std::vector<replay::NamedValue> vehicle_values(const Engine& engine);
void apply_vehicle_values(Engine& engine, const std::vector<replay::NamedValue>& values);

// Where a level's runs are kept in the data folder.
std::filesystem::path replay_file(const std::filesystem::path& data_dir, int32_t mode, int32_t level, bool best);

class RunCapture : public EngineSystem {
 public:
  struct Config {
    std::optional<std::filesystem::path> data_dir;  // keeps last and best here
    std::optional<std::string> record_path;         // and/or writes each run here
    float pixels_per_mm = 0;
  };
  // Adds a Recorder to the engine.
  RunCapture(Engine& engine, Config config);
  ~RunCapture() override;

  replay::Recorder& recorder() { return *recorder_; }
  // The file the last finished run went to (empty: none yet), and whether it can be
  // watched again (it was written and no console line spoiled it).
  const std::string& last_file() const { return last_file_; }
  bool last_run_watchable() const { return !last_file_.empty() && last_watchable_; }
  // While paused (a replay plays), no run is recorded.
  void set_paused(bool on) { paused_ = on; }
  // Called with each finished run and whether it became the level's best.
  std::function<void(const replay::Recording&, bool best)> on_finished;

  // Ends a run still being recorded (the demo's time ran out, the game is closing).
  void end_run() {
    if (recorder_->recording()) finish(replay::Outcome::unfinished);
  }

  void scene_unloading() override;
  void scene_loaded() override;
  void after_late_update() override;

 private:
  void finish(replay::Outcome outcome);

  Engine& engine_;
  Config config_;
  replay::Recorder* recorder_ = nullptr;
  std::vector<replay::SavedKey> keys_;   // as the next scene begins
  std::vector<replay::KeptObject> kept_;
  double start_time_ = 0;
  std::string last_file_;
  bool last_watchable_ = false;
  bool paused_ = false;
  bool owns_tracks_ = false;
};

}  // namespace zr
