#pragma once
// "Watch replay" on the result panels: the game asks, the app plays. The app that records
// runs says whether the run just finished can be watched and what to do when asked; with
// nobody listening (tests, the demo) there is nothing to watch.
#include <functional>

namespace zr::replay {

struct WatchHandler {
  std::function<bool()> available;  // the run just finished was recorded and can be replayed
  std::function<void()> watch;      // play it (after the frame that asked)
};
void set_watch_handler(WatchHandler handler);
bool can_watch_last_run();
// Asks for the run just finished to be played; false when it cannot be.
bool watch_last_run();

}  // namespace zr::replay
