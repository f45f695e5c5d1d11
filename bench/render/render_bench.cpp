// Frame cost of a city of 2,000 box buildings with the vehicle and the driving HUD at
// 1280x720, on whatever GL the machine has (Mesa llvmpipe in CI: LP_NUM_THREADS=2), plus
// the time from process start to the first drawn frame and the peak memory.
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 zr_render_bench [--quality Default|High] [--scale F] [--shot FILE]
// --quality applies a preset (shadow map or blobs, render scale); --scale then overrides the
// scale (the game's --render-scale). The vehicle is the rickshaw model.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "bench/support/bench_runs.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model_renderer.h"
#include "platform/render/quality.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/ui/widgets.h"
#include "platform/window/window.h"

namespace {

using namespace zr;

// Seconds since the process started, from the kernel's record of its start.
double seconds_since_process_start() {
  std::ifstream stat("/proc/self/stat"), up("/proc/uptime");
  std::string s((std::istreambuf_iterator<char>(stat)), {});
  // The second field is the program name in brackets, which may itself hold spaces or brackets, so
  // counting starts after the last ')'. Skipping two characters lands on field 3.
  const auto close = s.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(s.substr(close + 2));
  std::string field;
  // Nineteen reads use up fields 3 to 21 and leave the stream just before field 22, which the next
  // read takes as a number.
  for (int i = 3; i < 22; ++i) rest >> field;  // field 22 is starttime
  double start_ticks = 0, uptime = 0;
  rest >> start_ticks;
  up >> uptime;
  // Both figures count from boot, one in seconds and one in clock ticks. At 100 ticks a second, a
  // start at 500000 is 5000 s, so an uptime of 5000.42 gives 0.42 s.
  return uptime - start_ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Members are destroyed in reverse order, so the engine, which holds the render system, goes while
// the window is still open. Keep window declared before engine. The two plain pointers come from
// the engine and must not be used after it is gone.
struct City {
  std::unique_ptr<Window> window;
  std::unique_ptr<Engine> engine;
  RenderSystem* render = nullptr;
  Object* vehicle = nullptr;
};

// One fraction serves as both anchors and the pivot, so a box hangs by its own matching corner or
// edge and pos is the offset from there. Fuel, with {0, 1} and {20, -20}, sits 20 units in from
// the left and 20 down from the top.
Object* hud_box(Engine& e, Object* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size, Color c,
                const char* sprite = "round") {
  Object* o = e.create_object(name, parent);
  auto* rt = o->add<RectTransform>();
  rt->anchor_min = rt->anchor_max = rt->pivot = anchor;
  rt->anchored_position = pos;
  rt->size_delta = size;
  auto* img = o->add<Image>();
  img->color = c;
  img->sprite = sprite;
  return o;
}

void label(Engine& e, Object* parent, const char* text, float size) {
  auto* t = e.create_object("Label", parent)->add<Text>();
  t->text = text;
  t->font_size = size;
}

void build_city(Engine& e) {
  Object* sun = e.create_object("Sun");
  sun->set_euler_angles({50, -30, 0});
  sun->add<Light>();
  e.create_object("Sky")->add<RenderSettings>()->sky = *find_sky_preset("clear_day");
  Object* ground = e.create_object("Ground");
  ground->set_local_scale({40, 1, 40});
  ground->add<MeshRenderer>()->mesh = "plane";
  ground->get<MeshRenderer>()->color = {0.35f, 0.36f, 0.38f, 1};

  // 2,000 buildings on a 45 x 45 block grid with streets between them.
  std::mt19937 rng(7);
  // The fixed seed repeats the same city on each run with the same standard library. Each building
  // draws its height and then three tints, so an added or reordered draw changes the buildings
  // after it and the figures with them.
  std::uniform_real_distribution<float> h(4, 30), tint(0.55f, 0.95f);
  Object* blocks = e.create_object("City");
  int n = 0;
  // Leaving out column 23 gives 45 usable columns of 46 rows, 2,070 places, so the count ends the
  // loops: 43 full columns make 1,978 and the last 22 buildings go into column 44.
  for (int gx = 0; gx < 46 && n < 2000; ++gx)
    for (int gz = 0; gz < 46 && n < 2000; ++gz) {
      // Column 23 is x = 0. Its neighbours stand at -16 and 16 and are 10 wide, which leaves the
      // street clear from -11 to 11.
      if (gx == 23) continue;  // the main street the vehicle drives on
      Object* b = e.create_object("Building", blocks);
      const float height = h(rng);
      // Raised by half its height, a box centred on its origin stands on the ground at y = 0.
      b->set_position({(gx - 23) * 16.0f, height * 0.5f, (gz - 10) * 16.0f});
      b->set_local_scale({10, height, 10});
      auto* mr = b->add<MeshRenderer>();
      mr->color = {tint(rng), tint(rng) * 0.9f, tint(rng) * 0.8f, 1};
      ++n;
    }
  Object* v = e.create_object("Rickshaw");
  v->set_position({0, 0.9f, 0});
  v->set_position({0, 0, 0});
  e.set_focus(v);  // the shadow map's box follows it
  auto* model = v->add<ModelRenderer>();
  model->model = "models/rickshaw_classic.glb";
  model->cast_shadow = true;
  Object* cam = e.create_object("Camera");
  cam->set_position({0, 3.5f, -8});
  cam->look_at({0, 1.5f, 6});
  cam->add<Camera>();

  Object* hud = e.create_object("HUD");
  hud->add<Canvas>()->reference_resolution = {1280, 720};
  const Color panel{0.25f, 0.32f, 0.4f, 0.9f};
  label(e, hud_box(e, hud, "Fuel", {0, 1}, {20, -20}, {280, 50}, panel), "FUEL", 22);
  label(e, hud_box(e, hud, "Timer", {0.5f, 1}, {0, -15}, {150, 60}, panel), "TIMER 60", 24);
  label(e, hud_box(e, hud, "Coins", {1, 1}, {-100, -20}, {120, 50}, panel), "COINS 1500", 20);
  label(e, hud_box(e, hud, "Instruction", {0.5f, 1}, {0, -95}, {500, 60}, panel),
        "Instruction: pick up the passenger at the market", 22);
  auto* park = hud_box(e, hud, "Parking", {0.5f, 0.5f}, {0, 90}, {80, 80}, {0.95f, 0.5f, 0.1f, 1}, "circle");
  park->get<Image>()->fill_method = 3;
  park->get<Image>()->set_fill_amount(0.6f);
  label(e, hud_box(e, hud, "Left", {0, 0}, {40, 40}, {140, 140}, {1, 1, 1, 0.4f}, "circle"), "<", 30);
  label(e, hud_box(e, hud, "Right", {0, 0}, {210, 40}, {140, 140}, {1, 1, 1, 0.4f}, "circle"), ">", 30);
  label(e, hud_box(e, hud, "Brake", {1, 0}, {-190, 20}, {90, 180}, {1, 1, 1, 0.4f}), "BRAKE", 20);
  label(e, hud_box(e, hud, "Gas", {1, 0}, {-30, 20}, {130, 220}, {1, 1, 1, 0.4f}), "GAS", 20);
}

// Benchmark functions registered by the macro receive only the state, so the scene reaches them
// through this pointer. It refers to a local of main and must be set before the benchmarks run.
City* g_city = nullptr;

void BM_CityFrame(benchmark::State& state) {
  City& c = *g_city;
  std::vector<double> ms;
  float z = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    z += 0.2f;  // drive up the street so the view changes
    // At 0.2 a frame, 600 frames reach about z = 120; longer runs wrap at 300, well short of the
    // last row of buildings at z = 560.
    c.vehicle->set_position({0, 0, std::fmod(z, 300.0f)});
    // The step is a fixed 1/60 s however long the frame really took, so a slow machine simulates
    // the same frames as a fast one.
    c.engine->frame_seconds(1.0 / 60);
    // GL may only queue the commands, so without this wait the clock would stop before the drawing
    // is done.
    glFinish();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  const double median = ms.empty() ? 0 : ms[ms.size() / 2];
  state.counters["median_ms"] = median;
  state.counters["median_fps"] = median > 0 ? 1000.0 / median : 0;
  // With 600 frames this is index 570 of the sorted times; with the smoke run's single frame it is
  // index 0.
  state.counters["p95_ms"] = ms.empty() ? 0 : ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
  // These three counts describe the last frame only, not an average over the run.
  state.counters["draw_calls"] = c.render->last_stats().draw_calls;
  state.counters["drawn"] = c.render->last_stats().instances_drawn;
  state.counters["culled"] = c.render->last_stats().instances_culled;
}
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond)->Iterations(zr::bench::iterations(600));

}  // namespace

int main(int argc, char** argv) {
  City city;
  WindowConfig cfg;
  cfg.width = 1280;
  cfg.height = 720;
  cfg.hidden = true;
  cfg.vsync = false;
  std::string err;
  city.window = Window::open(cfg, &err);
  if (!city.window) {
    std::fprintf(stderr, "zr_render_bench: %s\n", err.c_str());
    return 1;
  }
  city.engine = std::make_unique<Engine>();
  auto rs = RenderSystem::create(*city.engine, *city.window, &err);
  if (!rs) {
    std::fprintf(stderr, "zr_render_bench: %s\n", err.c_str());
    return 1;
  }
  // The engine takes ownership here, and the returned pointer is what the rest of the program
  // uses.
  city.render = city.engine->add_system(std::move(rs));
  // Each option gets its own pass, quality before scale, so --scale wins in whichever order they
  // are typed. A flag given last, with no value after it, is ignored.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--quality") {
      const RenderQuality* q = find_quality_preset(argv[i + 1]);
      if (!q) {
        std::fprintf(stderr, "zr_render_bench: --quality needs Default or High\n");
        return 1;
      }
      city.render->set_quality(*q);
    }
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--scale") city.render->set_render_scale(std::strtof(argv[i + 1], nullptr));
  build_city(*city.engine);
  // The path must match the name build_city gives the vehicle, since the benchmark moves it
  // through this pointer.
  city.vehicle = city.engine->find_path("Rickshaw");
  // This frame is drawn ahead of the benchmark, so first-use costs fall into the start-up figure
  // and not into the timed frames.
  city.engine->frame_seconds(1.0 / 60);
  glFinish();
  const double first_frame = seconds_since_process_start();
  std::printf("GL: %s\n", city.window->gl_renderer().c_str());
  std::printf("first drawn frame: %.0f ms after process start (2,000 buildings + HUD, 1280x720)\n",
              first_frame * 1000.0);
  // --shot FILE keeps a picture of the benchmark's view.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--shot") city.render->render_to_png(argv[i + 1]);
  g_city = &city;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  // Linux reports this in kilobytes, hence the division. It is the peak of the whole process, so
  // building the scene and any --shot picture count too.
  std::printf("peak memory (max RSS): %.1f MB\n", static_cast<double>(ru.ru_maxrss) / 1024.0);
  return 0;
}
