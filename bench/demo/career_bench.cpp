// The whole career played headless: the autopilot drives career levels 1 to 9 in a row
// through the complete panel's NEXT, then level 10 (NEXT wraps after level 9, so it is
// chosen as the menu would). The figure is sim_x: simulated seconds per wall second.
// Run pinned to one core: taskset -c 0 build/bench/demo/zr_career_bench
#include <benchmark/benchmark.h>

#include "app/setup.h"
#include "autopilot/demo.h"
#include "bench/demo/demo_totals.h"
#include "game/register.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/settings.h"

namespace {

void BM_WholeCareer(benchmark::State& state) {
  zr::route_engine_log();
  zr::log().set_echo_to_stderr(false);
  zorvo::register_game_components();
  zr::bench::DemoTotals totals;
  for (auto _ : state) {
    zr::settings().open_in_memory();
    zr::Engine engine;
    zr::install_systems(engine, false);
    zorvo::DemoOptions first_nine;
    first_nine.level = 0;
    first_nine.levels = 9;
    first_nine.time_limit = 9 * 900;
    zorvo::DemoOptions last;
    last.level = 9;
    for (const zorvo::DemoOptions& run : {first_nine, last}) {
      const zorvo::DemoResult r = zorvo::run_demo(engine, run, nullptr);
      if (r.exit_code != 0) {
        state.SkipWithError("the autopilot did not complete the career");
        return;
      }
      totals.add(r);
    }
  }
  totals.report(state);
}
BENCHMARK(BM_WholeCareer)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
