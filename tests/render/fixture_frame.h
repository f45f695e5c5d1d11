#pragma once
// The fixture scene of the reference frames: something for every part of the renderer to
// draw, small enough to look at whole. Built by hand into a draw list, so no component,
// scene file or model of the game's assets changes it.
#include <cstdint>
#include <vector>

#include <stb_image_write.h>

#include "platform/render/model_data.h"
#include "platform/render/renderer.h"

namespace zr::test {

struct FixtureScene {
  DrawList list;
  static constexpr int kWidth = 320, kHeight = 180;
};

// A 4x4 picture of two colours, as a model file would carry it.
inline ModelTexture checker_texture() {
  std::vector<uint8_t> px;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool a = (x + y) % 2 == 0;
      px.insert(px.end(), {uint8_t(a ? 230 : 40), uint8_t(a ? 200 : 90), uint8_t(a ? 40 : 160), 255});
    }
  ModelTexture t;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(ctx);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &t.encoded, 4, 4, 4, px.data(), 16);
  t.content = content_hash(t.encoded);
  t.width = t.height = 4;
  return t;
}

inline DrawInstance placed(MeshId mesh, Vec3 at, Vec3 size, Color color, float turn = 0) {
  DrawInstance in;
  in.mesh = mesh;
  in.model = glm::scale(glm::rotate(glm::translate(Mat4(1), at), turn, Vec3(0, 1, 0)), size);
  in.color = color;
  return in;
}

inline FixtureScene build_fixture_scene(Renderer& r) {
  FixtureScene s;
  DrawList& l = s.list;
  l.camera.position = {-2, 4.5f, -13};
  l.camera.rotation = glm::quatLookAtLH(glm::normalize(Vec3(2, -3, 13)), Vec3(0, 1, 0));
  l.camera.field_of_view = 55;
  l.light.direction = glm::normalize(Vec3(0.8f, -0.55f, 0.5f));
  l.sky = *find_sky_preset("clear_day");
  l.sky.cloud_cover = 0.35f;
  l.fog = true;
  l.has_shadow_focus = true;
  l.shadow_focus = {0, 0, 0};

  // The ground: wide and flat, drawn from its fine copy, casting nothing.
  l.instances.push_back(placed(r.mesh("plane"), {0, 0, 0}, {16, 1, 16}, {0.55f, 0.6f, 0.5f, 1}));
  // A tower that shades the ground behind it under the shadow map.
  l.instances.push_back(placed(r.mesh("box"), {-3, 2.5f, 1}, {1.6f, 5, 1.6f}, {0.85f, 0.35f, 0.25f, 1}));
  // A striped box (a pattern keeps it instanced).
  DrawInstance stripes = placed(r.mesh("box"), {3, 1, -1}, {2, 2, 2}, {0.9f, 0.9f, 0.95f, 1}, 0.4f);
  stripes.pattern = SurfacePattern::Stripes;
  stripes.pattern_scale = 3;
  l.instances.push_back(stripes);
  // Small props in a row, drawn merged: wedges and spheres, turned and tinted.
  for (int i = 0; i < 8; ++i) {
    const char* mesh = i % 2 ? "wedge" : "sphere";
    l.instances.push_back(placed(r.mesh(mesh), {-5.0f + 1.4f * float(i), 0.4f, -4}, Vec3(0.7f), {0.3f + 0.08f * float(i), 0.7f, 0.4f, 1},
                                 0.5f * float(i)));
  }
  // A textured model part (a box carrying the checker).
  ModelData model;
  model.textures.push_back(checker_texture());
  model.parts.push_back({*make_primitive("box"), 0});
  model.nodes.push_back({"Crate", -1, Mat4(1), {0}});
  const ModelId crate = r.add_model("fixture_crate", model);
  l.instances.push_back(placed(r.model_info(crate)->nodes[0].parts[0], {0.5f, 0.75f, 2.5f}, Vec3(1.5f), {1, 1, 1, 1}, -0.3f));

  // Blob shadows under the tower and the striped box.
  l.shadows.push_back({Vec3(-3, 0, 1), 1.4f, 1.4f, 0.55f});
  l.shadows.push_back({Vec3(3, 0, -1), 1.6f, 1.6f, 0.5f});
  // Rain streaks and a cloud of sparks.
  for (int i = 0; i < 60; ++i) {
    const float x = -6.0f + 0.2f * float(i), z = -2.0f + float(i % 7);
    l.particles.push_back({Vec3(x, 3.0f + float(i % 5), z), 0.05f, {0.7f, 0.75f, 0.9f, 0.6f}, Vec3(0.1f, -0.8f, 0)});
  }
  for (int i = 0; i < 40; ++i)
    l.particles.push_back({Vec3(1.5f + 0.05f * float(i), 0.5f + 0.06f * float(i), -3), 0.25f, {1, 0.6f, 0.1f, 0.9f}, Vec3(0)});
  return s;
}

// Draws the fixture's scene and its UI (a panel, a gauge and text) and reads the frame back.
inline RgbaImage draw_fixture_frame(Renderer& r, const FixtureScene& s) {
  r.begin_frame(FixtureScene::kWidth, FixtureScene::kHeight);
  r.draw_scene(s.list);
  r.flush_ui();
  r.ui().rect({8, 8, 120, 34}, {0, 0, 0, 0.55f}, 6);
  r.ui().radial({280, 8, 32, 32}, {0.2f, 0.9f, 0.3f, 1}, 0.7f, 0.0f, true, 16);
  TextStyle st;
  st.pixel_height = 18;
  st.color = {1, 0.95f, 0.6f, 1};
  st.bold = true;
  r.text("FARE 120", {14, 14, 110, 24}, st);
  r.end_frame();
  return r.capture();
}

}  // namespace zr::test
