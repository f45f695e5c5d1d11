// Navmesh bake of a 500 m city and the crowd update with 100 agents driving across it.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/nav/nav_bake.h"
#include "platform/nav/nav_crowd.h"
#include "tests/nav/nav_fixtures.h"

namespace zr {
namespace {

const NavGeometry& city() {
  static const NavGeometry g = nav_fixtures::street_grid(500, 40, 12);
  return g;
}

void BM_BakeStreetGrid500m(benchmark::State& state) {
  NavBuildSettings s;
  s.threads = static_cast<int>(state.range(0));
  int polys = 0, tiles = 0;
  for (auto _ : state) {
    NavBakeResult r = bake_nav_mesh(city(), s);
    if (!r) state.SkipWithError(r.error.c_str());
    polys = r.stats.polygons;
    tiles = r.stats.tiles_built;
    benchmark::DoNotOptimize(r.mesh);
  }
  state.counters["polygons"] = polys;
  state.counters["tiles"] = tiles;
  state.counters["triangles"] = static_cast<double>(city().triangle_count());
}
BENCHMARK(BM_BakeStreetGrid500m)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One crowd update with `agents` agents heading for random road points; time per agent.
void BM_CrowdUpdate(benchmark::State& state) {
  static const NavBakeResult baked = bake_nav_mesh(city());
  if (!baked) {
    state.SkipWithError(baked.error.c_str());
    return;
  }
  const int n = static_cast<int>(state.range(0));
  NavCrowd crowd(*baked.mesh, n);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> coord(-240, 240);
  const auto road_point = [&] {
    // Roads run along the grid lines every 52 m starting at the edge.
    const float along = coord(rng);
    const float line = -250 + 6 + 52 * static_cast<float>(rng() % 10);
    return rng() % 2 ? Vec3(along, 0, line) : Vec3(line, 0, along);
  };
  std::vector<int> ids;
  for (int i = 0; i < n; ++i) {
    const int id = crowd.add(road_point(), {});
    if (id >= 0) {
      crowd.set_target(id, road_point());
      ids.push_back(id);
    }
  }
  // Let the paths get planned before measuring steady driving.
  for (int i = 0; i < 30; ++i) crowd.update(1.0f / 60);
  for (auto _ : state) {
    crowd.update(1.0f / 60);
    for (int id : ids)
      if (crowd.target_state(id) == CrowdTarget::Arrived) crowd.set_target(id, road_point());
  }
  state.counters["agents"] = static_cast<double>(ids.size());
  state.counters["per_agent"] =
      benchmark::Counter(static_cast<double>(ids.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CrowdUpdate)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zr
