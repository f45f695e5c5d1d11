/*
 * Keeps two app-supplied callbacks in function-local statics, one for replaying the last run and
 * one for best-run tracks, and forwards the game's questions to them; until they are set, the
 * answers are false and an empty track.
 */
#include "platform/replay/run_files.h"

namespace zr::replay {

namespace {
WatchHandler& handler() {
  static WatchHandler h;
  return h;
}
TrackSource& tracks() {
  static TrackSource s;
  return s;
}
}  // namespace

void set_watch_handler(WatchHandler h) { handler() = std::move(h); }

bool can_watch_last_run() { return handler().available && handler().available(); }

bool watch_last_run() {
  if (!can_watch_last_run() || !handler().watch) return false;
  handler().watch();
  return true;
}

void set_best_track_source(TrackSource source) { tracks() = std::move(source); }

std::vector<TrackPoint> best_track(int32_t mode, int32_t level) {
  return tracks() ? tracks()(mode, level) : std::vector<TrackPoint>{};
}

}  // namespace zr::replay
