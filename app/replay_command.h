#pragma once
// Playing a recorded run again: `zorvo --replay FILE`, headless or in a window. The run is
// simulated from its inputs alone on a throw-away copy of the recorded settings (watching
// never pays coins or writes a key), prints the demo's event lines at the same times, and
// checks the state hash at every recorded second and at the end.
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "autopilot/demo.h"
#include "platform/replay/recording.h"

namespace zr {

class Engine;
struct Options;

struct ReplayResult {
  bool refused = false;  // not played at all (error says why)
  bool matches = false;  // every hash and the end state equal the recording's
  std::string error;
  uint32_t frames = 0;
  size_t hashes = 0;  // state hashes the recording holds
  std::optional<uint32_t> first_different_second;
  zorvo::DemoResult events;  // the event lines, as the demo's
};

struct ReplayOptions {
  bool check_build = true;  // refuse a recording of another build
  // After the scene is loaded, before the first frame (tests change the simulation here).
  std::function<void(Engine&)> before_first_frame;
  std::function<bool()> after_frame;  // a window pumps here; false stops
};

// Plays rec on an engine with the game's systems installed (the scene it runs is replaced).
// The settings store is replaced by an in-memory one holding the recorded keys.
ReplayResult replay_run(Engine& engine, const replay::Recording& rec, std::ostream* out, const ReplayOptions& options = {});

class RunCapture;
class WindowedGame;
// "Watch replay" in the window: the run just finished, played again on a throw-away store
// with the player's own input ignored, until it ends or *stop is set (the back key); then
// the player's store comes back and the main menu opens.
void watch_in_window(Engine& engine, RunCapture& capture, WindowedGame& game, const bool* stop);

// `zorvo --replay FILE`: 0 when the replay matches, 1 when it went another way, 2 when the
// file was refused (damaged, another build, not replayable).
int run_replay_command(Engine& engine, const Options& options, std::function<bool()> after_frame = {});

}  // namespace zr
