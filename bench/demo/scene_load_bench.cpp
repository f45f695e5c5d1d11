// Loading the real gameplay scene with every system installed (physics, navigation and its
// baked navmesh, audio, the game's components), as the game loads it:
//   - fresh: a new engine, as at the first start of a level;
//   - again: the same engine loads it once more, as Restart and Next do;
//   - in the background: the level started from the menu, one slice of work per frame,
//     on the shipped city and on one with 64x its static objects (bench/demo/make_dense_city.py);
//     the longest frame (the load's and the first frames of the level after it) and how often
//     the progress moved are reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "app/setup.h"
#include "bench/process/child.h"
#include "bench/support/bench_runs.h"
#include "game/register.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/assets.h"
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

// The asset folder with `factor` times the city's static objects (empty when it cannot be
// made); the shipped one for 1.
std::string assets_for(int factor) {
  if (factor <= 1) return ZR_ASSETS_DIR;
  const std::string out = std::string(ZR_BENCH_WORK_DIR) + "/dense" + std::to_string(factor) + "_assets";
  const auto r = zr::bench::run_child({"python3", ZR_DENSE_SCRIPT, ZR_ASSETS_DIR, out, std::to_string(factor)}, {}, -1);
  return r.status == 0 ? out : std::string();
}

void BM_GameplaySceneLoadInBackground(benchmark::State& state) {
  setup_once();
  const std::string assets = assets_for(static_cast<int>(state.range(0)));
  if (assets.empty()) {
    state.SkipWithError("could not make the dense city");
    return;
  }
  zr::set_assets_dir(assets);
  double longest = 0;
  int frames = 0, moves = 0;
  for (auto _ : state) {
    zr::Engine engine;
    zr::install_systems(engine, false);
    auto load = engine.load_scene_async("Zorvo_Lastscene");
    float last = -1;
    frames = moves = 0;
    longest = 0;
    // The load's frames, then the level's first second (its first frame wakes everything).
    for (int after = 0; !load->failed && after < 60 && frames < 100000; after += load->done ? 1 : 0) {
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
      zr::set_assets_dir(ZR_ASSETS_DIR);
      state.SkipWithError(load->error.c_str());
      return;
    }
  }
  zr::set_assets_dir(ZR_ASSETS_DIR);
  state.counters["frames"] = frames;
  state.counters["longest_frame_ms"] = longest;
  state.counters["progress_steps"] = moves;
}
BENCHMARK(BM_GameplaySceneLoadInBackground)
    ->ArgName("city_x")
    ->Arg(1)
    ->Arg(64)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(zr::bench::iterations(3));

}  // namespace
