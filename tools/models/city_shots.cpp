// Pictures and frame figures of the dressed city (assets/city/city.json) through the game's
// own renderer: one view per district and station, one spot under each sky look, and a timed
// drive down a street with the rickshaw's model in front of the camera.
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 zr_city_shots OUT_DIR [--quality Default|High]
//       [--size WxH] [--frames N] [--only NAME]
// Prints per shot the draw calls and objects drawn; for the drive the median and 95th
// percentile frame time, the draw calls, and the process's peak memory after it all.
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/setup.h"
#include "game/register.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/model_renderer.h"
#include "platform/render/quality.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_file.h"
#include "platform/store/settings.h"
#include "platform/window/window.h"

using namespace zr;

namespace {

struct Shot {
  const char* name;
  Vec3 eye, target;
  const char* sky;
};

// Eyes at street level or a little above, looking at each district's landmark.
const Shot kShots[] = {
    {"market", {2, 8, -8}, {30, 12, 30}, "clear_day"},
    {"temple_town", {-25, 5, 172}, {0, 15, 200}, "clear_day"},
    {"temple_gate", {-4.25f, 3.2f, 132}, {0, 9, 199}, "clear_day"},
    {"temple_gate_rain", {-4.25f, 3.2f, 132}, {0, 9, 199}, "rain"},
    {"bus_stand", {-20, 5, -172}, {0, 5, -210}, "clear_day"},
    {"railway_colony", {172, 5, -30}, {200, 8, 0}, "clear_day"},
    {"school_quarter", {-172, 5, 30}, {-205, 6, 0}, "clear_day"},
    {"hospital_hill", {190, 6, 172}, {210, 25, 212}, "clear_day"},
    {"mall_side", {220, 6, -172}, {240, 14, -210}, "clear_day"},
    {"lake_park", {-172, 6, 200}, {-220, 15, 250}, "clear_day"},
    {"mill_yard", {-176, 6, -176}, {-205, 18, -205}, "clear_day"},
    {"petrol_pump", {70, 3, 4}, {83, 2, -16}, "clear_day"},
    {"service_station", {236, 3, 80}, {256, 2, 97}, "clear_day"},
    {"street_clear_day", {1.75f, 2.2f, -110}, {1.75f, 3, -20}, "clear_day"},
    {"street_overcast", {1.75f, 2.2f, -110}, {1.75f, 3, -20}, "overcast"},
    {"street_dusk", {1.75f, 2.2f, -110}, {1.75f, 3, -20}, "dusk"},
    {"street_rain", {1.75f, 2.2f, -110}, {1.75f, 3, -20}, "rain"},
    {"street_snow", {0, 16, -125}, {30, 3, -90}, "snow"},
    // Staged below: the five rickshaws parked in a row, and a fare boarding at the kerb.
    {"rickshaws", {0, 3.5f, -50}, {0, 0.6f, -40}, "clear_day"},
    {"boarding", {3.2f, 1.9f, 23}, {6.6f, 0.9f, 28}, "clear_day"},
};

// A figure as the scenes build it: the model on the rig object, Body and limbs below it (a
// sitting driver holds the handlebar with the legs forward).
Object* figure(Engine& e, Object* parent, const char* name, const char* model, Vec3 at, bool sitting) {
  Object* f = e.create_object(name, parent);
  f->set_local_position(at);
  f->add<ModelRenderer>()->model = model;
  Object* body = e.create_object("Body", f);
  body->set_local_position({0, 0.5f, 0});
  e.create_object("Torso", body)->set_local_position({0, 0.3f, 0});
  e.create_object("Head", body)->set_local_position({0, 0.62f, 0});
  for (int s = -1; s <= 1; s += 2) {
    Object* arm = e.create_object(s < 0 ? "LeftArm" : "RightArm", body);
    arm->set_local_position({0.27f * float(s), 0.56f, 0});
    if (sitting) arm->set_local_euler_angles({-70, 0, 0});
    Object* leg = e.create_object(s < 0 ? "LeftLeg" : "RightLeg", body);
    leg->set_local_position({0.11f * float(s), 0, 0});
    if (sitting) leg->set_local_euler_angles({-90, 0, 0});
  }
  return f;
}

// The resident set now, in MB (peak_kb is the high-water mark).
double rss_mb() {
  std::ifstream f("/proc/self/status");
  for (std::string line; std::getline(f, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

// CPU time of every thread of the process so far.
double process_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

long peak_kb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = ".", quality = "Default", only;
  int width = 1280, height = 720, frames = 300;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--quality") && i + 1 < argc) quality = argv[++i];
    else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--only") && i + 1 < argc) only = argv[++i];
    else if (!std::strcmp(argv[i], "--size") && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &width, &height);
    else out = argv[i];
  }
  const RenderQuality* q = find_quality_preset(quality);
  if (!q) {
    std::fprintf(stderr, "city shots: --quality needs Default or High\n");
    return 1;
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  settings().open_in_memory();
  zorvo::register_game_components();
  WindowConfig cfg;
  cfg.width = width;
  cfg.height = height;
  cfg.hidden = true;
  cfg.vsync = false;
  cfg.high_dpi = false;
  std::string err;
  auto window = Window::open(cfg, &err);
  if (!window) {
    std::fprintf(stderr, "city shots: no window: %s\n", err.c_str());
    return 1;
  }
  // After the window, so it goes first: its renderer lets go of GL while the context lives.
  Engine engine;
  install_systems(engine, false);
  auto rs = RenderSystem::create(engine, *window, &err);
  if (!rs) {
    std::fprintf(stderr, "city shots: no renderer: %s\n", err.c_str());
    return 1;
  }
  RenderSystem* render = engine.add_system(std::move(rs));
  render->set_quality(*q);

  std::ifstream f(assets_dir() / "city" / "city.json");
  std::stringstream text;
  text << f.rdbuf();
  if (!f || !load_scene_text(engine, "city/city.json", text.str(), &err)) {
    std::fprintf(stderr, "city shots: city/city.json: %s\n", err.c_str());
    return 1;
  }
  std::printf("city loaded: %.0f MB resident\n", rss_mb());
  Object* sun = engine.create_object("Sun");
  sun->set_euler_angles({50, -30, 0});
  sun->add<Light>();
  auto* settings_obj = engine.create_object("Sky")->add<RenderSettings>();
  Object* cam = engine.create_object("Camera");
  cam->add<Camera>()->far_clip = 1000;
  // The rickshaw a chase camera would follow, for the drive and the street views.
  Object* rickshaw = engine.create_object("Rickshaw");
  rickshaw->set_tag("Player");
  auto* model = rickshaw->add<ModelRenderer>();
  model->model = "models/rickshaw_classic.glb";
  model->cast_shadow = true;
  figure(engine, rickshaw, "Driver", "models/person_driver.glb", {0, 0.15f, 0.45f}, true);

  // The line-up at the rickshaw stand and the fare at the market stand, seen in their shots.
  const char* kinds[] = {"classic", "green", "blue", "red", "electric"};
  Object* lineup = engine.create_object("Lineup");
  Object* boarding = engine.create_object("Boarding");
  for (int k = 0; k < 5; ++k) {
    Object* r = engine.create_object(std::string("Parked_") + kinds[k], lineup);
    r->set_position({-4.2f + 2.1f * float(k), 0.02f, -40});
    r->set_euler_angles({0, -25, 0});
    auto* m = r->add<ModelRenderer>();
    m->model = std::string("models/rickshaw_") + kinds[k] + ".glb";
    m->cast_shadow = true;
  }
  Object* fare = figure(engine, boarding, "Fare", "models/person_saree.glb", {7.5f, 0.5f, 28.3f}, false);
  fare->set_euler_angles({0, -100, 0});
  figure(engine, boarding, "Waiting", "models/person_office.glb", {8.6f, 0.5f, 26.2f}, false)
      ->set_euler_angles({0, -60, 0});
  Object* stand = engine.create_object("Stand", boarding);
  stand->set_position({5.0f, 0.02f, 28});
  auto* sm = stand->add<ModelRenderer>();
  sm->model = "models/rickshaw_green.glb";
  sm->cast_shadow = true;
  figure(engine, stand, "Driver", "models/person_driver.glb", {0, 0.15f, 0.45f}, true);
  figure(engine, stand, "Seated", "models/person_student.glb", {0, 0.25f, -0.65f}, true);

  auto place = [&](Vec3 eye, Vec3 target) {
    cam->set_position(eye);
    cam->look_at(target);
    const Vec3 ahead = glm::normalize(Vec3(target.x - eye.x, 0, target.z - eye.z));
    rickshaw->set_position(Vec3(eye.x, 0.02f, eye.z) + ahead * 6.0f);
    rickshaw->set_rotation(glm::quatLookAtLH(ahead, Vec3(0, 1, 0)));
  };
  engine.frame_seconds(1.0 / 60);
  std::printf("first frame drawn: %.0f MB resident, peak %.0f MB\n", rss_mb(), double(peak_kb()) / 1024.0);
  for (const Shot& s : kShots) {
    if (!only.empty() && only != s.name) continue;
    settings_obj->set_sky(*find_sky_preset(s.sky));
    place(s.eye, s.target);
    rickshaw->set_active(!std::strncmp(s.name, "street_", 7));
    lineup->set_active(!std::strcmp(s.name, "rickshaws"));
    boarding->set_active(!std::strcmp(s.name, "boarding"));
    engine.frame_seconds(1.0 / 60);
    const std::string path = out + "/" + s.name + "_" + q->name + ".png";
    if (!render->render_to_png(path, &err)) {
      std::fprintf(stderr, "city shots: %s\n", err.c_str());
      return 1;
    }
    std::printf("%-20s %3d draws %5d drawn  %s\n", s.name, render->last_stats().draw_calls,
                render->last_stats().instances_drawn, path.c_str());
  }
  if (!only.empty()) return 0;
  // The drive: north up the middle street, the camera behind and above the rickshaw.
  rickshaw->set_active(true);
  lineup->set_active(false);
  boarding->set_active(false);
  settings_obj->set_sky(*find_sky_preset("clear_day"));
  std::vector<double> ms;
  double cpu_ms = 0;  // all threads: the driver's rasteriser threads too
  int max_draws = 0;
  long drawn = 0, triangles = 0;
  for (int i = 0; i < frames; ++i) {
    const float z = -280 + 560.0f * float(i) / float(frames);
    cam->set_position({1.75f, 3.2f, z - 7});
    cam->look_at({1.75f, 1.6f, z + 4});
    rickshaw->set_position({1.75f, 0.02f, z});
    rickshaw->set_rotation(Quat(1, 0, 0, 0));
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = process_cpu_ms();
    engine.frame_seconds(1.0 / 60);
    glFinish();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    cpu_ms += process_cpu_ms() - c0;
    max_draws = std::max(max_draws, render->last_stats().draw_calls);
    drawn += render->last_stats().instances_drawn;
    triangles += render->last_stats().triangles;
  }
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2], p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
  std::printf("drive %s %dx%d: median %.2f ms (%.0f fps), p95 %.2f ms (%.0f fps), up to %d draws, "
              "%ld objects and %ld triangles a frame, %.2f ms of CPU a frame, peak %.0f MB\n",
              q->name.c_str(), width, height, median, 1000 / median, p95, 1000 / p95, max_draws, drawn / frames,
              triangles / frames, cpu_ms / frames, double(peak_kb()) / 1024.0);
  return 0;
}
