#pragma once
// The result panels' account of a run: on the complete panel the run's time, its stars, the
// level's best so far ("New best!" when this was it) and what the coins were for; on the
// start screen the star bands of the level; on both result panels "Watch replay".
// It reads the game and writes only the best-run keys (results::record); the seam to the
// game's modes is results::record and the run's time measured here.
#include <cstdint>

#include "platform/core/component.h"

namespace zr {
class Text;
}

namespace zorvo {

class LevelResults : public zr::Component {
 public:
  ZR_COMPONENT(LevelResults);
  static void describe(zr::ClassBuilder<LevelResults>& c);

  zr::Handle<zr::Text> RunTime;     // "Time 1:05.30"
  zr::Handle<zr::Text> Stars;       // "★★☆"
  zr::Handle<zr::Text> Best;        // "Best 0:58.20 ★★★"
  zr::Handle<zr::Text> Pay;         // "Level +500   Coins picked up on the road +12"
  zr::Handle<zr::Object> NewBest;   // shown when the run is the level's best
  zr::Handle<zr::Text> StarBands;   // the start screen's line; hidden once driving begins
  zr::Handle<zr::Object> WatchComplete;  // the "Watch replay" buttons, shown when there is one
  zr::Handle<zr::Object> WatchFail;

  void start() override;
  void update() override;
  void late_update() override;
  void WatchReplay();

  // The run so far, for checks.
  float run_seconds() const { return run_seconds_; }
  int32_t stars_earned() const { return stars_; }

 private:
  void show_bands();
  void show_result();

  bool driving_ = false;
  bool shown_ = false;
  bool fail_shown_ = false;
  float level_time_ = 0;      // the clock's whole time, before it first runs
  float driving_seconds_ = 0;  // scaled seconds with the level timer running
  float run_seconds_ = 0;      // the finished run's time
  int32_t road_coins_at_start_ = 0;
  int32_t stars_ = 0;
};

}  // namespace zorvo
