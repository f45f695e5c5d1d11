// Pictures and frame figures of the dressed city (assets/city/city.json) through the game's
// own renderer: one view per district and station, one spot under each sky look, and a timed
// drive down a street with the rickshaw's model in front of the camera.
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 zr_city_shots OUT_DIR [--quality Default|High]
//       [--size WxH] [--frames N] [--only NAME]
// Prints per shot the draw calls and objects drawn; for the drive the median and 95th
// percentile frame time, the draw calls, and the process's peak memory after it all.
#include <epoxy/gl.h>
#include <sys/resource.h>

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
    {"market", {-20, 6, -55}, {0, 12, 0}, "clear_day"},
    {"temple_town", {-30, 5, 110}, {0, 14, 180}, "clear_day"},
    {"bus_stand", {-5, 5, -110}, {0, 6, -180}, "clear_day"},
    {"railway_colony", {120, 5, -25}, {180, 8, 10}, "clear_day"},
    {"school_quarter", {-120, 5, 40}, {-190, 6, 0}, "clear_day"},
    {"hospital_hill", {150, 6, 130}, {210, 25, 190}, "clear_day"},
    {"mall_side", {180, 6, -110}, {240, 14, -190}, "clear_day"},
    {"lake_park", {-130, 6, 190}, {-190, 12, 250}, "clear_day"},
    {"mill_yard", {-150, 6, -130}, {-210, 18, -190}, "clear_day"},
    {"petrol_pump", {75, 3, -52}, {70, 2, -72}, "clear_day"},
    {"service_station", {155, 3, 50}, {170, 2, 50}, "clear_day"},
    {"street_clear_day", {1.75f, 2.2f, -110}, {1.75f, 3, -20}, "clear_day"},
    {"street_overcast", {1.75f, 2.2f, -110}, {1.75f, 3, -20}, "overcast"},
    {"street_dusk", {1.75f, 2.2f, -110}, {1.75f, 3, -20}, "dusk"},
    {"street_rain", {1.75f, 2.2f, -110}, {1.75f, 3, -20}, "rain"},
    {"street_snow", {30, 14, -100}, {0, 3, -40}, "snow"},
};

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
  settings().open_in_memory();
  zorvo::register_game_components();
  Engine engine;
  install_systems(engine, false);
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
  Object* driver = engine.create_object("Driver", rickshaw);
  driver->set_local_position({0, 0.55f, 0.35f});
  driver->add<ModelRenderer>()->model = "models/person_driver.glb";

  auto place = [&](Vec3 eye, Vec3 target) {
    cam->set_position(eye);
    cam->look_at(target);
    const Vec3 ahead = glm::normalize(Vec3(target.x - eye.x, 0, target.z - eye.z));
    rickshaw->set_position(Vec3(eye.x, 0.02f, eye.z) + ahead * 6.0f);
    rickshaw->set_rotation(glm::quatLookAtLH(ahead, Vec3(0, 1, 0)));
  };
  for (const Shot& s : kShots) {
    if (!only.empty() && only != s.name) continue;
    settings_obj->set_sky(*find_sky_preset(s.sky));
    place(s.eye, s.target);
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
  settings_obj->set_sky(*find_sky_preset("clear_day"));
  std::vector<double> ms;
  int max_draws = 0;
  for (int i = 0; i < frames; ++i) {
    const float z = -280 + 560.0f * float(i) / float(frames);
    cam->set_position({1.75f, 3.2f, z - 7});
    cam->look_at({1.75f, 1.6f, z + 4});
    rickshaw->set_position({1.75f, 0.02f, z});
    rickshaw->set_rotation(Quat(1, 0, 0, 0));
    const auto t0 = std::chrono::steady_clock::now();
    engine.frame_seconds(1.0 / 60);
    glFinish();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    max_draws = std::max(max_draws, render->last_stats().draw_calls);
  }
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2], p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
  std::printf("drive %s %dx%d: median %.2f ms (%.0f fps), p95 %.2f ms (%.0f fps), up to %d draws, peak %.0f MB\n",
              q->name.c_str(), width, height, median, 1000 / median, p95, 1000 / p95, max_draws,
              double(peak_kb()) / 1024.0);
  return 0;
}
