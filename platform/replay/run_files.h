#pragma once
// What the game may ask of the recorded runs, which the app keeps: whether the run just
// finished can be watched again ("Watch replay" on the result panels) and the track of a
// level's best run (its ghost). With nobody keeping runs (tests, the demo) there is nothing
// to watch and no ghost.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/replay/recording.h"

namespace zr::replay {

struct WatchHandler {
  std::function<bool()> available;  // the run just finished was recorded and can be replayed
  std::function<void()> watch;      // play it (after the frame that asked)
};
void set_watch_handler(WatchHandler handler);
bool can_watch_last_run();
// Asks for the run just finished to be played; false when it cannot be.
bool watch_last_run();

using TrackSource = std::function<std::vector<TrackPoint>(int32_t mode, int32_t level)>;
void set_best_track_source(TrackSource source);
// The best run's track of that level; empty when there is none.
std::vector<TrackPoint> best_track(int32_t mode, int32_t level);

}  // namespace zr::replay
