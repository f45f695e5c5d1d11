// Road graph queries on the committed city: what traffic and the autopilot pay per call.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "platform/roads/road_graph.h"
#include "platform/scene/assets.h"

namespace {

// The static is built on the first call and shared by the benchmarks. They call this before their
// timed loops, so loading is never measured. A missing asset or a failed load ends the process.
const zr::RoadGraph& city() {
  static const zr::RoadGraph graph = [] {
    const auto path = zr::asset_path("roads/city.roads.json");
    if (!path) {
      std::fprintf(stderr, "no asset root: set ZORVO_ASSETS\n");
      std::exit(1);
    }
    zr::RoadLoadResult r = zr::load_road_graph(path->string());
    if (!r.graph) {
      std::fprintf(stderr, "%s\n", r.error.c_str());
      std::exit(1);
    }
    return std::move(*r.graph);
  }();
  return graph;
}

// Fixed seed, so each benchmark gets the same points, spread over a 680 by 680 square at height 0.
std::vector<zr::Vec3> points(size_t n) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-340, 340);
  std::vector<zr::Vec3> out;
  for (size_t i = 0; i < n; ++i) out.emplace_back(u(rng), 0, u(rng));
  return out;
}

void BM_Nearest(benchmark::State& state) {
  const auto& g = city();
  const auto ps = points(1024);
  size_t i = 0;
  // 1024 is a power of two, so the mask wraps the index: 1024 becomes 0.
  for (auto _ : state) benchmark::DoNotOptimize(g.nearest(ps[i++ & 1023]));
}
BENCHMARK(BM_Nearest);

void BM_RouteAcrossTown(benchmark::State& state) {
  const auto& g = city();
  const auto ps = points(1024);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(g.route(ps[i & 1023], ps[(i + 1) & 1023]));
    // Steps by two so pairs do not overlap: (0, 1), (2, 3) and so on, 512 routes before repeating.
    i += 2;
  }
}
BENCHMARK(BM_RouteAcrossTown);

void BM_FollowAhead(benchmark::State& state) {
  const auto& g = city();
  const auto turns = zr::random_turns(3);
  // Lane and turns are set up outside the timed loop.
  const zr::LaneRef lane{0, true, 0};
  for (auto _ : state) benchmark::DoNotOptimize(g.follow(lane, 0, static_cast<float>(state.range(0)), turns));
}
BENCHMARK(BM_FollowAhead)->Arg(50)->Arg(400);

}  // namespace
