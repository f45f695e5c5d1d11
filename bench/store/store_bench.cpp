// Settings store latency on a real file: every write is a committed, synced transaction
// and every read a query, so these are the costs a settings menu or a save point pays.
// The file goes under $ZR_BENCH_DIR, or the system temp folder (mind tmpfs: no real sync).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

}  // namespace
