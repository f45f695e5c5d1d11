#pragma once
// One frame's worth of things to draw, filled by the render system from the scene (or by
// hand in tests) and drawn by the Renderer. Plain data: no GL in here.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/sky_material.h"

namespace zr {

using MeshId = uint32_t;
constexpr MeshId kNoMesh = ~0u;
using ModelId = uint32_t;
constexpr ModelId kNoModel = ~0u;

enum class SurfacePattern : int32_t { Plain = 0, Stripes = 1, Checker = 2 };

struct DrawInstance {
  MeshId mesh = kNoMesh;
  Mat4 model{1};
  Color color{};
  Vec2 texture_offset{0};  // scrolls the pattern ("_MainTex" offset)
  SurfacePattern pattern = SurfacePattern::Plain;
  float pattern_scale = 1;  // pattern repeats per UV unit
};

struct ShadowBlob {
  Vec3 center{0};  // on the ground
  float radius_x = 1, radius_z = 1;
  float strength = 0.5f;  // 0..1 darkening at the centre
};

struct ParticleSprite {
  Vec3 position{0};
  float size = 0.1f;
  Color color{};
  Vec3 stretch{0};  // world-space streak (rain): the sprite is drawn from position to position+stretch
};

struct CameraView {
  Vec3 position{0, 2, -10};
  Quat rotation{1, 0, 0, 0};  // looks along its +Z, +Y up
  float field_of_view = 60;   // vertical, degrees
  float near_clip = 0.3f;
  float far_clip = 1000;
};

struct LightInfo {
  Vec3 direction = glm::normalize(Vec3(-0.4f, -1.0f, 0.3f));  // the way the light travels
  Color color{1, 0.97f, 0.92f, 1};
  float intensity = 1.0f;
  Color ambient{0.42f, 0.45f, 0.52f, 1};
};

struct DrawList {
  CameraView camera;
  LightInfo light;
  SkyMaterial sky;
  bool fog = true;
  float shadow_ground = 0;  // height of the ground blob shadows lie on
  // Centre of the shadow map's box (the player's vehicle); without one, ahead of the camera.
  bool has_shadow_focus = false;
  Vec3 shadow_focus{0};
  std::vector<DrawInstance> instances;
  std::vector<ShadowBlob> shadows;
  std::vector<ParticleSprite> particles;

  void clear_items() {
    instances.clear();
    shadows.clear();
    particles.clear();
  }
};

// Matrices shared by drawing, culling and picking. Left-handed: +X right, +Y up, +Z into the screen.
Mat4 view_matrix(const CameraView& c);
Mat4 projection_matrix(const CameraView& c, float aspect);

}  // namespace zr
