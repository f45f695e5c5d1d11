#pragma once
// The self-playing demo: loads the gameplay scene, lets the autopilot play and prints one
// line per game event with the game time ("[   41.20 s] fare 1 picked up"). Events are
// read off the game's state: the manager's fare counters, the zones laid out, the result
// panels and the coin balance in the settings store.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "autopilot/autopilot.h"

namespace zr {
class Engine;
}  // namespace zr

namespace zorvo {

struct DemoOptions {
  int32_t mode = 0;    // 0 career levels, 1 free mode
  int32_t level = -1;  // career level to begin with; -1 plays the stored "CurrentLevel"
  int levels = 1;      // career levels in a row; the complete panel's NEXT leads on
  int fares = 2;       // free mode: stop after this many drop-offs
  double frame_seconds = 1.0 / 60;
  double time_limit = 900;  // simulated real seconds before the demo gives up
  std::string scene = "Zorvo_Lastscene";
  AutopilotSettings autopilot;
  // Called after every frame the demo runs (a window pumps its events and keeps pace);
  // returning false stops the demo (the window was closed).
  std::function<bool()> after_frame;
};

struct DemoResult {
  int exit_code = 1;  // 0: every level completed (free mode: every fare served)
  int levels_completed = 0;
  int fares_picked = 0;
  int fares_dropped = 0;
  bool failed = false;
  bool timed_out = false;
  std::string error;  // the scene would not load
  long frames = 0;
  double game_seconds = 0;  // scaled game time played
  double real_seconds = 0;  // simulated real time
  double wall_seconds = 0;  // what it took on this machine
  std::vector<std::string> events;  // the printed lines, without the time stamp
};

// Plays on the given engine (systems installed, components registered). Writes "Mode" and,
// when a level is given, "CurrentLevel" to the settings store first. Lines go to out.
DemoResult run_demo(zr::Engine& engine, const DemoOptions& options, std::ostream* out);

// The closing line: simulated against wall time.
std::string demo_speed_line(const DemoResult& r);

}  // namespace zorvo
