/*
 * Holds the app's replay callbacks in one function-local static and forwards to them; a request
 * returns false unless both are set and the run is available.
 */
#include "platform/replay/watch.h"

namespace zr::replay {

namespace {
WatchHandler& handler() {
  static WatchHandler h;
  return h;
}
}  // namespace

void set_watch_handler(WatchHandler h) { handler() = std::move(h); }

bool can_watch_last_run() { return handler().available && handler().available(); }

bool watch_last_run() {
  if (!can_watch_last_run() || !handler().watch) return false;
  handler().watch();
  return true;
}

}  // namespace zr::replay
