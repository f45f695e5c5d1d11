#pragma once
// Per-scene look: the sky material and fog, and the ground height blob shadows sit on.
// Game code changes the sky with set_sky(engine, material), as the weather table does.
#include "platform/core/component.h"
#include "platform/render/sky_material.h"

namespace zr {

class RenderSettings : public Component {
 public:
  ZR_COMPONENT(RenderSettings);
  SkyMaterial sky;
  bool fog = true;
  float shadow_ground_height = 0;
  static void describe(ClassBuilder<RenderSettings>& c);

  void set_sky(const SkyMaterial& material) { sky = material; }
  // The scene's settings; creates a "RenderSettings" object when the scene has none.
  static RenderSettings& of(Engine& engine);
  // nullptr when the scene has none (drawing then uses the defaults).
  static RenderSettings* find(Engine& engine);
};

void set_sky(Engine& engine, const SkyMaterial& material);
const SkyMaterial& current_sky(Engine& engine);

}  // namespace zr
