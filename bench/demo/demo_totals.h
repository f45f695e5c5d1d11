#pragma once
// What the demo benchmarks add up over their runs and report: simulated seconds, game
// seconds and frames, each as a rate per wall second (sim_x is the headline figure).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "autopilot/demo.h"

namespace zr::bench {

struct DemoTotals {
  double simulated = 0, game = 0;
  int64_t frames = 0;

  void add(const zorvo::DemoResult& r) {
    simulated += r.real_seconds;
    game += r.game_seconds;
    frames += r.frames;
  }
  void report(benchmark::State& state) const {
    state.counters["sim_x"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["game_x"] = benchmark::Counter(game, benchmark::Counter::kIsRate);
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  }
};

}  // namespace zr::bench
