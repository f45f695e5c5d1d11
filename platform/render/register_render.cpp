/*
 * Adds the render component types to the global registry in one call, ModelRenderer, LightBeam and
 * GhostFigure included; a new type needs its own add line here to join them.
 */
#include "platform/render/register_render.h"

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/ghost_figure.h"
#include "platform/render/light_beam.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/render_settings.h"

namespace zr {

void register_render_components() {
  auto& r = Registry::global();
  r.add<MeshRenderer>();
  r.add<ModelRenderer>();
  r.add<Camera>();
  r.add<Light>();
  r.add<RenderSettings>();
  r.add<ParticleEffect>();
  r.add<LightBeam>();
  r.add<GhostFigure>();
}

}  // namespace zr
