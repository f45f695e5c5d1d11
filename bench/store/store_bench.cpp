// Settings store latency on a real file: every write is a committed, synced transaction
// and every read a query, so these are the costs a settings menu or a save point pays.
// The file goes under $ZR_BENCH_DIR, or the system temp folder (mind tmpfs: no real sync).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/bench_runs.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/store/settings.h"
#include "platform/store/settings_flush.h"
#include "platform/store/settings_store.h"

namespace {

namespace fs = std::filesystem;

struct BenchFile {
  fs::path dir;
  fs::path file;
  BenchFile() {
    const char* base = std::getenv("ZR_BENCH_DIR");
    dir = fs::path(base != nullptr ? base : fs::temp_directory_path().string()) /
          ("zr_store_bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = dir / "settings.db";
  }
  ~BenchFile() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

std::vector<std::string> make_keys(int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back("player.level." + std::to_string(i) + ".best_time");
  return keys;
}

// A store holding `count` keys, as a player's file would after a while.
void fill(zr::SettingsStore& store, const std::vector<std::string>& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) store.write_int(keys[i], static_cast<int>(i));
}

void BM_WriteOverwrite(benchmark::State& state) {
  BenchFile f;
  zr::SettingsStore store;
  store.open(f.file);
  fill(store, make_keys(static_cast<int>(state.range(0))));
  int v = 0;
  for (auto _ : state) {
    if (!store.write_int("sound.volume", ++v)) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_WriteOverwrite)->Arg(10)->Arg(1000)->UseRealTime();

void BM_WriteNewKey(benchmark::State& state) {
  BenchFile f;
  zr::SettingsStore store;
  store.open(f.file);
  int i = 0;
  for (auto _ : state) {
    if (!store.write_int("unlock." + std::to_string(i++), 1)) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_WriteNewKey)->UseRealTime();

void BM_ReadExisting(benchmark::State& state) {
  BenchFile f;
  zr::SettingsStore store;
  store.open(f.file);
  const auto keys = make_keys(static_cast<int>(state.range(0)));
  fill(store, keys);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.read_int(keys[i], -1));
    i = (i + 1) % keys.size();
  }
}
BENCHMARK(BM_ReadExisting)->Arg(10)->Arg(1000)->UseRealTime();

void BM_ReadMissing(benchmark::State& state) {
  BenchFile f;
  zr::SettingsStore store;
  store.open(f.file);
  fill(store, make_keys(1000));
  for (auto _ : state) benchmark::DoNotOptimize(store.read_int("never.written", 7));
}
BENCHMARK(BM_ReadMissing)->UseRealTime();

void BM_HasKey(benchmark::State& state) {
  BenchFile f;
  zr::SettingsStore store;
  store.open(f.file);
  fill(store, make_keys(1000));
  for (auto _ : state) benchmark::DoNotOptimize(store.has_key("player.level.500.best_time"));
}
BENCHMARK(BM_HasKey)->UseRealTime();

// Start-up cost: open with the integrity check, on a file of range(0) keys.
void BM_Open(benchmark::State& state) {
  BenchFile f;
  {
    zr::SettingsStore store;
    store.open(f.file);
    fill(store, make_keys(static_cast<int>(state.range(0))));
  }
  for (auto _ : state) {
    zr::SettingsStore store;
    if (!store.open(f.file)) state.SkipWithError("open failed");
  }
}
BENCHMARK(BM_Open)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A magnet row: 50 coins collected in one frame, each writing two keys, as the game's
// frame loop runs them (writes staged, one commit at the frame's end). The counter
// max_frame_ms is the slowest frame; the run fails past 20 ms (scripts/bench.sh, not the smoke run).
class CoinRow final : public zr::Component {
 public:
  ZR_COMPONENT(CoinRow);
  static void describe(zr::ClassBuilder<CoinRow>&) {}
  void update() override {
    for (int i = 0; i < 50; ++i) {
      zr::settings().write_int("Coins", ++coins);
      zr::settings().write_int("CoinsCollected", coins / 3);
    }
  }
  int coins = 0;
};

void BM_FrameCollecting50Coins(benchmark::State& state) {
  BenchFile f;
  zr::settings().open(f.file);
  double slowest = 0;
  {
    zr::Engine engine;
    zr::flush_settings_each_frame(engine);
    engine.create_object("Row")->add<CoinRow>();
    engine.frame_seconds(1.0 / 60);  // start
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      engine.frame_seconds(1.0 / 60);
      slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  if (zr::settings().has_pending()) state.SkipWithError("writes were left pending");
  zr::settings().open_in_memory();
  state.counters["max_frame_ms"] = slowest;
  // A speed limit, so not in the suite's smoke run, which shares the machine with every test.
  if (slowest > 20 && !zr::bench::smoke_run()) state.SkipWithError("a frame took over 20 ms");
}
BENCHMARK(BM_FrameCollecting50Coins)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same row with each write committed on its own, as before frames batched them.
void BM_FiftyCoinsUnbatched(benchmark::State& state) {
  BenchFile f;
  zr::SettingsStore store;
  store.open(f.file);
  int coins = 0;
  for (auto _ : state)
    for (int i = 0; i < 50; ++i) {
      store.write_int("Coins", ++coins);
      store.write_int("CoinsCollected", coins / 3);
    }
}
BENCHMARK(BM_FiftyCoinsUnbatched)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
