// The zorvo executable as a player or a script starts it, measured from outside: wall time,
// peak memory (the kernel's maximum resident set) and what the game prints. Each run is a
// fresh process pinned to one core (ZR_BENCH_CPU, default the first core this process may
// use), so start-up, scene loads and the navmesh are all paid, as in a real run.
//   - the headless demo on the shipped city and on cities with 4x, 16x and 64x its static
//     objects (made by bench/demo/make_dense_city.py into the build folder);
//   - career level 1 played by the demo in an offscreen window at each preset, 720p and
//     1080p: peak memory, and how much of it is the game's (heap and anonymous memory) and
//     how much mapped files (the software driver's compiler is most of those);
//   - 2,000 frames rendered offscreen at 1280x720: peak memory must stay flat;
//   - the first frame of the first scene (the splash), as the game's log reports it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/process/child.h"
#include "bench/support/bench_runs.h"

namespace {

namespace fs = std::filesystem;
using zr::bench::ChildRun;
using zr::bench::run_child;

// $ZR_BENCH_ZORVO runs another build of the game instead (an older one, to compare with),
// $ZR_BENCH_ASSETS on another asset folder (that build's own).
const std::string kZorvo = std::getenv("ZR_BENCH_ZORVO") ? std::getenv("ZR_BENCH_ZORVO") : ZR_ZORVO_PATH;
const std::string kAssets = std::getenv("ZR_BENCH_ASSETS") ? std::getenv("ZR_BENCH_ASSETS") : ZR_ASSETS_DIR;  // its assets
const std::string kWork = ZR_BENCH_WORK_DIR;

// The asset folder with `factor` times the city's static objects (the shipped one for 1).
std::string assets_for(int factor) {
  if (factor <= 1) return kAssets;
  const std::string out = kWork + "/dense" + std::to_string(factor) + "_assets";
  static std::vector<int> made;
  for (int f : made)
    if (f == factor) return out;
  const ChildRun r = run_child({"python3", ZR_DENSE_SCRIPT, kAssets, out, std::to_string(factor)}, {}, -1);
  if (r.status != 0) return {};
  made.push_back(factor);
  return out;
}

// "simulated 160.9 s (...) in 0.78 s: 206x real time" -> 160.9
double simulated_seconds(const std::string& out) {
  const auto at = out.rfind("simulated ");
  return at == std::string::npos ? 0 : std::atof(out.c_str() + at + 10);
}

void BM_DemoProcess(benchmark::State& state) {
  const int factor = static_cast<int>(state.range(0));
  const std::string assets = assets_for(factor);
  if (assets.empty()) {
    state.SkipWithError("could not make the dense city");
    return;
  }
  double wall = 0, cpu = 0, simulated = 0;
  long rss = 0;
  for (auto _ : state) {
    const ChildRun r = run_child({kZorvo, "--headless", "--demo", "--assets", assets}, {}, zr::bench::bench_cpu());
    if (r.status != 0) {
      state.SkipWithError(("the demo failed: " + r.out.substr(r.out.size() > 400 ? r.out.size() - 400 : 0)).c_str());
      return;
    }
    wall += r.wall_seconds;
    cpu += r.cpu_seconds;
    simulated += simulated_seconds(r.out);
    rss = std::max(rss, r.max_rss_kb);
    state.SetIterationTime(r.wall_seconds);
  }
  state.counters["sim_x"] = wall > 0 ? simulated / wall : 0;
  // On a loaded machine the core is shared: simulated seconds per second of the process's own CPU.
  state.counters["sim_x_cpu"] = cpu > 0 ? simulated / cpu : 0;
  state.counters["peak_MB"] = static_cast<double>(rss) / 1024.0;
}
BENCHMARK(BM_DemoProcess)->ArgName("city_x")->Arg(1)->Arg(4)->Arg(16)->Arg(64)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(zr::bench::iterations(3));

std::vector<std::pair<std::string, std::string>> offscreen_env() {
  return {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}, {"LP_NUM_THREADS", "2"}};
}

// A private X display for windows of the size asked: SDL's offscreen display is 1024x768 and
// a window is fitted into the display. Started on first use when Xvfb is there; stopped at exit.
class PrivateDisplay {
 public:
  static PrivateDisplay& get() {
    static PrivateDisplay d;
    return d;
  }
  const std::string& name() const { return name_; }  // ":N"; empty when there is none
  ~PrivateDisplay() { zr::bench::stop_background(pid_); }

 private:
  PrivateDisplay() {
    for (int n = 90; n < 140 && name_.empty(); ++n) {
      const std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
      if (fs::exists(sock) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
      pid_ = zr::bench::start_background({"Xvfb", ":" + std::to_string(n), "-screen", "0", "2048x1200x24", "-nolisten", "tcp"});
      // Up to five seconds for its socket; a missing Xvfb ends at once.
      for (int i = 0; i < 100 && zr::bench::running(pid_) && !fs::exists(sock); ++i) usleep(50000);
      if (pid_ > 0 && fs::exists(sock)) {
        name_ = ":" + std::to_string(n);
      } else {
        zr::bench::stop_background(pid_);
        pid_ = -1;
      }
      break;
    }
  }
  int pid_ = -1;
  std::string name_;
};

// "log: window: 1280x720 on llvmpipe ..." -> "1280x720"
std::string window_size(const std::string& out) {
  const auto at = out.find("window: ");
  if (at == std::string::npos) return "?";
  const auto end = out.find(' ', at + 8);
  return out.substr(at + 8, end == std::string::npos ? std::string::npos : end - at - 8);
}

// The demo in a window plays at the speed of the eye: a whole level is a minute of play.
void BM_PlayMemory(benchmark::State& state, const char* preset, const char* size) {
  const std::string dir = kWork + "/play_memory_data";
  auto env = offscreen_env();
  const std::string& display = PrivateDisplay::get().name();
  if (!display.empty()) env = {{"DISPLAY", display}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}, {"LP_NUM_THREADS", "2"}};
  ChildRun r;
  for (auto _ : state) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> argv = {kZorvo,     "--demo", "--quality", preset,   "--size",
                                     size,       "--data-dir", dir,     "--assets", kAssets};
    if (zr::bench::smoke_run()) argv.insert(argv.end(), {"--frames", "60"});
    r = run_child(argv, env, -1, true);
    const bool cut_short = zr::bench::smoke_run() && r.out.find("time limit reached") != std::string::npos;
    if (r.status != 0 && !cut_short) {
      state.SkipWithError(("the windowed demo failed: " + r.out.substr(r.out.size() > 400 ? r.out.size() - 400 : 0)).c_str());
      return;
    }
    state.SetIterationTime(r.wall_seconds);
  }
  state.counters["peak_MB"] = static_cast<double>(r.max_rss_kb) / 1024.0;
  state.counters["anon_MB"] = static_cast<double>(r.anon_kb) / 1024.0;
  state.counters["heap_MB"] = static_cast<double>(r.heap_kb) / 1024.0;
  state.counters["files_MB"] = static_cast<double>(r.file_kb) / 1024.0;
  // The window the game opened: smaller than asked on SDL's offscreen display (no Xvfb).
  state.SetLabel("window " + window_size(r.out) + (display.empty() ? " (offscreen display)" : ""));
}
BENCHMARK_CAPTURE(BM_PlayMemory, Default_720p, "Default", "1280x720")->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_PlayMemory, High_720p, "High", "1280x720")->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_PlayMemory, Default_1080p, "Default", "1920x1080")->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_PlayMemory, High_1080p, "High", "1920x1080")->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BM_OffscreenFrames(benchmark::State& state) {
  const std::string frames = std::to_string(state.range(0));
  const std::string png = kWork + "/offscreen_bench.png";
  long rss = 0;
  double wall = 0;
  for (auto _ : state) {
    const ChildRun r = run_child({kZorvo, "--screenshot", png, "--frames", frames, "--scene", "Zorvo_Lastscene",
                                  "--assets", kAssets},
                                 offscreen_env(), -1);
    if (r.status != 0) {
      state.SkipWithError("the offscreen run failed");
      return;
    }
    rss = std::max(rss, r.max_rss_kb);
    wall += r.wall_seconds;
    state.SetIterationTime(r.wall_seconds);
  }
  state.counters["peak_MB"] = static_cast<double>(rss) / 1024.0;
  state.counters["ms_per_frame"] = wall * 1000.0 / (static_cast<double>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_OffscreenFrames)->ArgName("frames")->Arg(60)->Arg(2000)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// The game logs "first frame drawn N ms after start"; a fresh data folder each run, so the
// first launch's question is what the splash shows.
double first_frame_ms(const std::string& data_dir) {
  std::ifstream log(data_dir + "/zorvo.log");
  std::string line;
  double ms = -1;
  while (std::getline(log, line)) {
    const auto at = line.find("first frame drawn ");
    if (at != std::string::npos) ms = std::atof(line.c_str() + at + 18);
  }
  return ms;
}

// The first frame of the first scene, on one core: the splash of a first launch (a fresh
// data folder), and the gameplay scene started straight away (`--scene`) as on a later
// launch, the data folder kept from a run before the timed ones (its program binaries in it).
void BM_FirstFrame(benchmark::State& state, const char* scene) {
  const std::string dir = kWork + "/first_frame_data_" + (scene ? scene : "splash");
  const std::string png = kWork + "/first_frame.png";
  std::vector<std::string> argv = {kZorvo, "--frames", "1", "--data-dir", dir, "--assets", kAssets};
  if (scene) argv.insert(argv.end(), {"--scene", scene, "--screenshot", png});
  fs::remove_all(dir);
  fs::create_directories(dir);
  if (scene) run_child(argv, offscreen_env(), zr::bench::bench_cpu());
  std::vector<double> times;
  for (auto _ : state) {
    if (!scene) {
      fs::remove_all(dir);
      fs::create_directories(dir);
    }
    const ChildRun r = run_child(argv, offscreen_env(), zr::bench::bench_cpu());
    const double ms = first_frame_ms(dir);
    if (r.status != 0 || ms < 0) {
      state.SkipWithError("no first frame in the log");
      return;
    }
    times.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
  }
  std::sort(times.begin(), times.end());
  state.counters["median_ms"] = times[times.size() / 2];
}
BENCHMARK_CAPTURE(BM_FirstFrame, splash, nullptr)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(zr::bench::iterations(7));
BENCHMARK_CAPTURE(BM_FirstFrame, gameplay, "Zorvo_Lastscene")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zr::bench::iterations(7));

}  // namespace
