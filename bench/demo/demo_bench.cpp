// The headless demo's speed on the gameplay scene: the autopilot plays career level 1 and,
// through NEXT, the two-fare level 2, start to complete panel, on one thread. The figure is
// sim_x: simulated seconds per wall second (the game's real clock runs at the fixed frame).
// Run pinned to one core: taskset -c 0 build/bench/demo/zr_demo_bench
#include <benchmark/benchmark.h>

#include "autopilot/demo.h"
#include "app/setup.h"
#include "bench/demo/demo_totals.h"
#include "bench/support/bench_runs.h"
#include "game/register.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/settings.h"

namespace {

void BM_DemoCareerLevels(benchmark::State& state) {
  zr::route_engine_log();
  zr::log().set_echo_to_stderr(false);
  zorvo::register_game_components();
  zr::bench::DemoTotals totals;
  for (auto _ : state) {
    zr::settings().open_in_memory();
    zr::Engine engine;
    zr::install_systems(engine, false);
    zorvo::DemoOptions options;
    options.levels = 2;
    const zorvo::DemoResult r = zorvo::run_demo(engine, options, nullptr);
    if (r.exit_code != 0) {
      state.SkipWithError("the autopilot did not complete the levels");
      break;
    }
    totals.add(r);
  }
  totals.report(state);
}
BENCHMARK(BM_DemoCareerLevels)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(zr::bench::min_time(2.0));

}  // namespace
