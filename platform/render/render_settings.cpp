/*
 * Names the fields of the scene's look and finds the component that holds them. Reading the sky
 * falls back to a default one when no enabled settings exist, while setting it goes through of(),
 * which creates them.
 */
#include "platform/render/render_settings.h"

#include "platform/core/engine.h"

namespace zr {

void RenderSettings::describe(ClassBuilder<RenderSettings>& c) {
  c.field("sky", &RenderSettings::sky)
      .field("fog", &RenderSettings::fog)
      .field("shadow_ground_height", &RenderSettings::shadow_ground_height);
}

RenderSettings* RenderSettings::find(Engine& engine) {
  for (RenderSettings* s : engine.find_all<RenderSettings>())
    if (s->enabled()) return s;
  return nullptr;
}

// Disabled settings count as none, so a new object is made even when only those exist.
RenderSettings& RenderSettings::of(Engine& engine) {
  if (RenderSettings* s = find(engine)) return *s;
  return *engine.create_object("RenderSettings")->add<RenderSettings>();
}

void set_sky(Engine& engine, const SkyMaterial& material) { RenderSettings::of(engine).set_sky(material); }

const SkyMaterial& current_sky(Engine& engine) {
  static const SkyMaterial fallback;
  RenderSettings* s = RenderSettings::find(engine);
  return s ? s->sky : fallback;
}

}  // namespace zr
