// Rendered gameplay: the real gameplay scene with every system installed, drawn at 1280x720
// into an offscreen window while the autopilot plays career level 1 to its end, at each
// quality preset. Every frame is timed from one frame's start to the next, GL work finished
// (as a swap would wait for it), so the figures are what a player's frame rate would be.
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 zr_gameplay_frame_bench [--seconds S]
//       [--scale F] [--shot DIR] [--frames-out DIR]
// --seconds cuts each preset's play short after S simulated seconds; --scale F overrides each
// preset's render scale; --shot DIR writes frames 400, 1200 and 2000 of each preset there as
// PNG; --frames-out DIR writes every frame's time to DIR/frames_PRESET.csv (frame,ms), which
// scripts/plot_frames.py draws.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/setup.h"
#include "autopilot/demo.h"
#include "bench/support/bench_runs.h"
#include "game/register.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/image.h"
#include "platform/render/quality.h"
#include "platform/render/render_system.h"
#include "platform/store/settings.h"
#include "platform/window/window.h"

namespace {

using namespace zr;

double g_seconds = zr::bench::smoke_run() ? 2 : 900;  // at most, per preset: a level ends sooner
float g_scale = 0;
std::string g_shot_dir;
std::string g_frames_dir;

// frame,ms: one line a frame, the load's and warm-up's too.
void write_frames(const std::string& preset, const std::vector<double>& ms) {
  if (g_frames_dir.empty()) return;
  const std::string file = g_frames_dir + "/frames_" + preset + ".csv";
  if (FILE* f = std::fopen(file.c_str(), "w")) {
    std::fprintf(f, "frame,ms\n");
    for (size_t i = 0; i < ms.size(); ++i) std::fprintf(f, "%zu,%.3f\n", i + 1, ms[i]);
    std::fclose(f);
  }
}

void BM_GameplayFrame(benchmark::State& state, const char* preset) {
  WindowConfig cfg;
  cfg.width = 1280;
  cfg.height = 720;
  cfg.hidden = true;
  cfg.vsync = false;
  std::string err;
  std::vector<double> ms;
  std::vector<double> submit[4];  // meshes, sky, particles, UI
  std::vector<double> scales, draws;
  FrameStats stats;
  for (auto _ : state) {
    auto window = Window::open(cfg, &err);
    if (!window) {
      state.SkipWithError(err.c_str());
      return;
    }
    {
      settings().open_in_memory();
      Engine engine;
      auto rs = RenderSystem::create(engine, *window, &err);
      if (!rs) {
        state.SkipWithError(err.c_str());
        return;
      }
      rs->set_quality(*find_quality_preset(preset));
      if (g_scale > 0) rs->set_render_scale(g_scale);
      RenderSystem* render = engine.add_system(std::move(rs));
      install_systems(engine, false);
      zorvo::DemoOptions demo;
      demo.level = 0;  // career level 1, whatever a settings store says
      demo.time_limit = g_seconds;
      auto last = std::chrono::steady_clock::now();
      demo.after_frame = [&] {
        glFinish();
        const auto now = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        stats = render->last_stats();
        submit[0].push_back(stats.submit_meshes_ms);
        submit[1].push_back(stats.submit_sky_ms);
        submit[2].push_back(stats.submit_particles_ms);
        submit[3].push_back(stats.submit_ui_ms);
        scales.push_back(render->render_scale());
        draws.push_back(stats.draw_calls);
        if (!g_shot_dir.empty() && (ms.size() == 400 || ms.size() == 1200 || ms.size() == 2000)) {
          const std::string file = g_shot_dir + "/" + preset + "_" + std::to_string(ms.size()) + ".png";
          write_png(file, render->renderer().capture());
          last = std::chrono::steady_clock::now();  // the read-back is not the frame's
        }
        return true;
      };
      const zorvo::DemoResult result = zorvo::run_demo(engine, demo, nullptr);
      state.counters["level_done"] = result.levels_completed;
      state.counters["game_s"] = result.real_seconds;
    }
  }
  write_frames(preset, ms);
  // Every series without the scene load and warm-up; then a percentile of what is left.
  const auto settled = [](std::vector<double> v) {
    v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(v.size(), 30)));
    std::sort(v.begin(), v.end());
    return v;
  };
  const auto at = [](const std::vector<double>& v, size_t pct) { return v.empty() ? 0 : v[std::min(v.size() - 1, v.size() * pct / 100)]; };
  ms = settled(std::move(ms));
  const double median = at(ms, 50);
  state.counters["frames"] = static_cast<double>(ms.size());
  state.counters["median_ms"] = median;
  state.counters["median_fps"] = median > 0 ? 1000.0 / median : 0;
  state.counters["p95_ms"] = at(ms, 95);
  state.counters["p99_ms"] = at(ms, 99);
  state.counters["max_ms"] = ms.empty() ? 0 : ms.back();
  const auto draw_calls = settled(draws);
  state.counters["draw_calls"] = at(draw_calls, 50);
  state.counters["draw_calls_max"] = draw_calls.empty() ? 0 : draw_calls.back();
  state.counters["drawn"] = stats.instances_drawn;
  state.counters["triangles"] = stats.triangles;
  state.counters["flushes"] = stats.flushes;
  state.counters["median_scale"] = at(settled(scales), 50);
  const char* pass[4] = {"submit_meshes_ms", "submit_sky_ms", "submit_particles_ms", "submit_ui_ms"};
  for (int k = 0; k < 4; ++k) state.counters[pass[k]] = at(settled(submit[k]), 50);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--seconds") g_seconds = std::atof(argv[i + 1]);
    else if (std::string(argv[i]) == "--scale") g_scale = std::strtof(argv[i + 1], nullptr);
    else if (std::string(argv[i]) == "--shot") g_shot_dir = argv[i + 1];
    else if (std::string(argv[i]) == "--frames-out") g_frames_dir = argv[i + 1];
  route_engine_log();
  log().set_echo_to_stderr(false);
  zorvo::register_game_components();
  for (const RenderQuality& q : quality_presets())
    benchmark::RegisterBenchmark(("BM_GameplayFrame/" + q.name).c_str(), BM_GameplayFrame, q.name.c_str())
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
