// How a gameplay frame grows with what moves in the city: the real gameplay scene with every
// system installed, plus 25, 100 or 400 walkers (navigation agents on the pavements, each
// given a new far destination when it arrives) or traffic vehicles (copies of the scene's
// own traffic cars, with their routes, spread over the city's roads). Time per frame of
// 1/60 s; scripts/bench.sh prints the ratios between the sizes.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "app/setup.h"
#include "game/register.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/navigation.h"
#include "platform/store/settings.h"

namespace {

using namespace zr;

std::unique_ptr<Engine> gameplay_engine(std::string* error) {
  static const bool once = [] {
    route_engine_log();
    log().set_echo_to_stderr(false);
    zorvo::register_game_components();
    settings().open_in_memory();
    return true;
  }();
  (void)once;
  auto engine = std::make_unique<Engine>();
  install_systems(*engine, false);
  if (!engine->load_scene_now("Zorvo_Lastscene", error)) return nullptr;
  for (int i = 0; i < 30; ++i) engine->frame_seconds(1.0 / 60);
  return engine;
}

// A random point of the navmesh for `who` inside the city.
std::optional<Vec3> random_point(const NavMesh& mesh, std::mt19937& rng, NavUser who) {
  std::uniform_real_distribution<float> c(-330, 330);
  for (int tries = 0; tries < 50; ++tries)
    if (auto p = mesh.nearest_point({c(rng), 0, c(rng)}, {8, 4, 8}, who)) return p->position;
  return std::nullopt;
}

void BM_GameplayFrameWalkers(benchmark::State& state) {
  std::string error;
  auto engine = gameplay_engine(&error);
  Navigation* nav = engine ? engine->system<Navigation>() : nullptr;
  if (!nav || !nav->nav_mesh()) {
    state.SkipWithError(engine ? "no navmesh" : error.c_str());
    return;
  }
  std::mt19937 rng(11);
  std::vector<NavAgent*> walkers;
  for (int64_t i = 0; i < state.range(0); ++i) {
    const auto at = random_point(*nav->nav_mesh(), rng, NavUser::Walker);
    if (!at) continue;
    Object* o = engine->create_object("BenchWalker");
    o->set_position(*at);
    auto* a = o->add<NavAgent>();
    if (auto to = random_point(*nav->nav_mesh(), rng, NavUser::Walker)) a->set_destination(*to);
    walkers.push_back(a);
  }
  for (int i = 0; i < 30; ++i) engine->frame_seconds(1.0 / 60);
  for (auto _ : state) {
    engine->frame_seconds(1.0 / 60);
    for (NavAgent* a : walkers)
      if (a->remaining_distance() < 1)
        if (auto to = random_point(*nav->nav_mesh(), rng, NavUser::Walker)) a->set_destination(*to);
  }
  state.counters["walkers"] = static_cast<double>(walkers.size());
}
BENCHMARK(BM_GameplayFrameWalkers)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_GameplayFrameTraffic(benchmark::State& state) {
  std::string error;
  auto engine = gameplay_engine(&error);
  Navigation* nav = engine ? engine->system<Navigation>() : nullptr;
  if (!nav || !nav->nav_mesh()) {
    state.SkipWithError(engine ? "no navmesh" : error.c_str());
    return;
  }
  std::vector<Object*> originals;
  for (int k = 0;; ++k) {
    Object* o = engine->find_path("TrafficCar" + std::to_string(k));
    if (!o) break;
    originals.push_back(o);
  }
  if (originals.empty()) {
    state.SkipWithError("the scene has no traffic cars");
    return;
  }
  std::mt19937 rng(5);
  int made = 0;
  for (int64_t i = 0; i < state.range(0); ++i) {
    const auto at = random_point(*nav->nav_mesh(), rng, NavUser::Vehicle);
    if (!at) continue;
    const Object& from = *originals[static_cast<size_t>(i) % originals.size()];
    engine->instantiate(from, *at + Vec3(0, from.position().y, 0), from.rotation());
    ++made;
  }
  for (int i = 0; i < 30; ++i) engine->frame_seconds(1.0 / 60);
  for (auto _ : state) engine->frame_seconds(1.0 / 60);
  state.counters["vehicles"] = made;
}
BENCHMARK(BM_GameplayFrameTraffic)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
