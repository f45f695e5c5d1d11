#pragma once
// How long a benchmark runs. scripts/bench.sh runs each for its own iterations or minimum time;
// the test suite sets ZR_BENCH_SMOKE and runs every benchmark once, to show it still works.
#include <cstdlib>

namespace zr::bench {

inline bool smoke_run() {
  static const bool smoke = std::getenv("ZR_BENCH_SMOKE") != nullptr;
  return smoke;
}

// For Benchmark::Iterations: one in the smoke run.
inline int iterations(int n) { return smoke_run() ? 1 : n; }

// For Benchmark::MinTime: as short as allowed in the smoke run, so one iteration.
inline double min_time(double seconds) { return smoke_run() ? 1e-9 : seconds; }

}  // namespace zr::bench
