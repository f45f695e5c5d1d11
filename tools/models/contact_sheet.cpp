// Renders every model listed in assets/models/models.json into one labelled picture, each
// in its own tile seen from the front right, through the game's own renderer.
//   SDL_VIDEODRIVER=offscreen zr_contact_sheet [OUT.png] [--model NAME --size PX]
// (tools/models/contact_sheet.sh runs it for docs/models.png.)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/render/renderer.h"
#include "platform/render/sky_material.h"
#include "platform/scene/assets.h"
#include "platform/window/window.h"

using namespace zr;

namespace {

// The draw list of one model at rest, with a camera framing its bounds.
DrawList tile_scene(const Renderer& r, ModelId id) {
  // One pass is enough to place the nodes because each child reads its parent's finished matrix.
  // This relies on parents standing before their children in g.nodes; a later parent would still
  // hold an unset matrix.
  DrawList list;
  const GpuModel& g = *r.model_info(id);
  std::vector<Mat4> world(g.nodes.size());
  for (size_t i = 0; i < g.nodes.size(); ++i) {
    const auto& n = g.nodes[i];
    world[i] = n.parent >= 0 ? world[size_t(n.parent)] * n.local : n.local;
    for (MeshId m : n.parts) {
      DrawInstance in;
      in.mesh = m;
      in.model = world[i];
      in.color = {1, 1, 1, 1};
      list.instances.push_back(in);
    }
  }
  const Vec3 c = (g.bounds_min + g.bounds_max) * 0.5f;
  // Half the diagonal of the bounds is a sphere that holds the model from any angle. The floor of
  // 0.3 keeps the camera from closing in on a tiny model.
  const float radius = std::max(0.3f, glm::length(g.bounds_max - g.bounds_min) * 0.5f);
  const Vec3 dir = glm::normalize(Vec3(0.75f, 0.5f, 1.0f));
  list.camera.field_of_view = 35;
  // A sphere just touches the edge of the view cone at radius / sin(half the angle), and 17.5 is
  // half of the 35 degrees above. With the 2 percent margin, a radius of 1 puts the camera about
  // 3.39 units away.
  list.camera.position = c + dir * (radius / std::sin(glm::radians(17.5f)) * 1.02f);
  list.camera.rotation = glm::quatLookAtLH(-dir, Vec3(0, 1, 0));
  list.camera.near_clip = 0.05f;
  list.camera.far_clip = 500;
  list.fog = false;
  if (const SkyMaterial* sky = find_sky_preset("clear_day")) list.sky = *sky;
  // Laid at the lowest bound rather than at height 0, so the shadow meets the model's underside
  // wherever its origin lies.
  list.shadows.push_back({Vec3(c.x, g.bounds_min.y, c.z), (g.bounds_max.x - g.bounds_min.x) * 0.6f,
                          (g.bounds_max.z - g.bounds_min.z) * 0.6f, 0.5f});
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = "docs/models.png", only;
  int size = 240;
  for (int i = 1; i < argc; ++i) {
    // The value is taken only if another argument follows, so argv is never read past its end. A
    // size that is no number reads as 0 and becomes 64.
    if (!std::strcmp(argv[i], "--model") && i + 1 < argc) only = argv[++i];
    else if (!std::strcmp(argv[i], "--size") && i + 1 < argc) size = std::clamp(std::atoi(argv[++i]), 64, 2048);
    else out = argv[i];
  }
  const auto root = assets_dir();
  std::ifstream f(root / "models" / "models.json");
  if (!f) {
    std::fprintf(stderr, "contact sheet: no models/models.json under '%s'\n", root.string().c_str());
    return 1;
  }
  nlohmann::json list;
  try {
    list = nlohmann::json::parse(f);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "contact sheet: models/models.json: %s\n", e.what());
    return 1;
  }
  std::vector<std::pair<std::string, std::string>> models;
  for (const auto& m : list.value("models", nlohmann::json::array()))
    if (only.empty() || m.value("name", "") == only) models.emplace_back(m.value("name", ""), m.value("file", ""));
  if (models.empty()) {
    std::fprintf(stderr, "contact sheet: no models to draw\n");
    return 1;
  }
  WindowConfig cfg;
  // Each tile is copied as size rows of size pixels, so the window is asked for exactly that many.
  cfg.width = cfg.height = size;
  cfg.hidden = true;
  cfg.high_dpi = false;
  cfg.resizable = false;
  std::string err;
  auto window = Window::open(cfg, &err);
  if (!window) {
    std::fprintf(stderr, "contact sheet: no window: %s\n", err.c_str());
    return 1;
  }
  auto r = Renderer::create(&err);
  if (!r) {
    std::fprintf(stderr, "contact sheet: no renderer: %s\n", err.c_str());
    return 1;
  }
  const int cols = std::min<int>(8, int(models.size()));
  // Rounds up: 19 models give 8 columns and (19 + 7) / 8 = 3 rows. The list is not empty here, so
  // cols is at least 1.
  const int rows = (int(models.size()) + cols - 1) / cols;
  RgbaImage sheet;
  sheet.width = cols * size;
  sheet.height = rows * size;
  // Filled with opaque white, which the unused cells of the last row keep.
  sheet.rgba.assign(size_t(sheet.width) * size_t(sheet.height) * 4, 255);
  int failed = 0;
  for (size_t k = 0; k < models.size(); ++k) {
    const ModelId id = r->model(models[k].second);
    r->begin_frame(size, size);
    if (id != kNoModel) {
      r->draw_scene(tile_scene(*r, id));
    } else {
      // A model that fails to load still gets its labelled tile, so the later ones keep their
      // places.
      ++failed;
    }
    TextStyle st;
    st.pixel_height = float(size) / 14;
    st.color = {0.1f, 0.1f, 0.12f, 1};
    st.align = TextAlign::Center;
    char label[128];
    std::snprintf(label, sizeof label, "%s  %zu", models[k].first.c_str(), id != kNoModel ? r->model_info(id)->triangles : 0);
    r->ui().rect({0, float(size) * 0.88f, float(size), float(size) * 0.12f}, {1, 1, 1, 0.75f}, 0);
    r->text(label, {0, float(size) * 0.895f, float(size), float(size) * 0.1f}, st);
    // Flushed before the capture so that the copied picture includes the label.
    r->flush_ui();
    const RgbaImage tile = r->capture();
    r->end_frame();
    // With 8 columns and size 240, tile 10 starts at x 480, y 240.
    const int ox = int(k % size_t(cols)) * size, oy = int(k / size_t(cols)) * size;
    for (int y = 0; y < size; ++y)
      std::memcpy(&sheet.rgba[(size_t(oy + y) * size_t(sheet.width) + size_t(ox)) * 4], tile.at(0, y), size_t(size) * 4);
  }
  if (!write_png(out, sheet, &err)) {
    std::fprintf(stderr, "contact sheet: %s\n", err.c_str());
    return 1;
  }
  std::printf("contact sheet: %zu models in %s%s\n", models.size(), out.c_str(), failed ? " (some failed to load)" : "");
  // The picture is written even when some models failed; only the exit code and the message tell.
  return failed ? 1 : 0;
}
