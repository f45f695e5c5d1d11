#pragma once
namespace zr {
// Registers MeshRenderer, Camera, Light, RenderSettings and ParticleEffect.
void register_render_components();
}  // namespace zr
