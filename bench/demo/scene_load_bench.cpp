// Loading the real gameplay scene with every system installed (physics, navigation and its
// baked navmesh, audio, the game's components), as the game loads it:
//   - fresh: a new engine, as at the first start of a level;
//   - again: the same engine loads it once more, as Restart and Next do;
//   - in the background: the level started from the menu, one slice of work per frame;
//     the longest frame and how often the progress moved are reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "app/setup.h"
#include "bench/support/bench_runs.h"
#include "game/register.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/settings.h"

namespace {

using Clock = std::chrono::steady_clock;

void setup_once() {
  static const bool done = [] {
    zr::route_engine_log();
    zr::log().set_echo_to_stderr(false);
    zorvo::register_game_components();
    zr::settings().open_in_memory();
    return true;
  }();
  (void)done;
}

// Loads the gameplay scene and runs its first frame, which wakes everything; false (and the
// benchmark skipped with the reason) when it cannot be loaded.
bool load_gameplay(zr::Engine& engine, benchmark::State& state) {
  std::string error;
  if (!engine.load_scene_now("Zorvo_Lastscene", &error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  engine.frame_seconds(1.0 / 60);
  return true;
}

void BM_GameplaySceneLoadFresh(benchmark::State& state) {
  setup_once();
  for (auto _ : state) {
    zr::Engine engine;
    zr::install_systems(engine, false);
    if (!load_gameplay(engine, state)) return;
  }
}
BENCHMARK(BM_GameplaySceneLoadFresh)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(zr::bench::min_time(2.0));

void BM_GameplaySceneLoadAgain(benchmark::State& state) {
  setup_once();
  zr::Engine engine;
  zr::install_systems(engine, false);
  if (!load_gameplay(engine, state)) return;
  for (auto _ : state)
    if (!load_gameplay(engine, state)) return;
}
BENCHMARK(BM_GameplaySceneLoadAgain)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(zr::bench::min_time(2.0));

void BM_GameplaySceneLoadInBackground(benchmark::State& state) {
  setup_once();
  double longest = 0;
  int frames = 0, moves = 0;
  for (auto _ : state) {
    zr::Engine engine;
    zr::install_systems(engine, false);
    auto load = engine.load_scene_async("Zorvo_Lastscene");
    float last = -1;
    frames = moves = 0;
    longest = 0;
    while (!load->done && !load->failed && frames < 100000) {
      const auto t0 = Clock::now();
      engine.frame_seconds(1.0 / 60);
      longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      ++frames;
      if (load->progress != last) {
        last = load->progress;
        ++moves;
      }
    }
    if (load->failed) {
      state.SkipWithError(load->error.c_str());
      return;
    }
  }
  state.counters["frames"] = frames;
  state.counters["longest_frame_ms"] = longest;
  state.counters["progress_steps"] = moves;
}
BENCHMARK(BM_GameplaySceneLoadInBackground)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(zr::bench::iterations(3));

}  // namespace
