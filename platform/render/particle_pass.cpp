/*
 * Flattens the draw list's particles into one float array, then draws them all as instanced quads
 * in a single call, so prepare has to run before draw each frame.
 */
#include "platform/render/particle_pass.h"

#include "platform/render/shaders.h"

namespace zr {

bool ParticlePass::init(std::string* error) {
  if (!build_program(prog_, shaders::kParticleVs, shaders::kParticleFs, "particle", error)) return false;
  // Eleven floats a sprite: position with size, colour, stretch. prepare must push them in this
  // order.
  quads_ = std::make_unique<InstancedQuad>(std::initializer_list<int>{4, 4, 3});
  return true;
}

void ParticlePass::prepare(FrameContext& frame) {
  scratch_.clear();
  for (const auto& p : frame.list.particles)
    scratch_.insert(scratch_.end(), {p.position.x, p.position.y, p.position.z, p.size, p.color.r, p.color.g, p.color.b,
                                     p.color.a, p.stretch.x, p.stretch.y, p.stretch.z});
}

void ParticlePass::draw(FrameContext& frame) {
  const DrawList& list = frame.list;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Depth is tested but not written: nearer meshes hide sprites, while blended sprites don't cut
  // holes in each other.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  prog_.use();
  glUniformMatrix4fv(prog_.uniform("u_view_proj"), 1, GL_FALSE, &frame.view_proj[0][0]);
  const Vec3 right = list.camera.rotation * Vec3(1, 0, 0), up = list.camera.rotation * Vec3(0, 1, 0);
  glUniform3fv(prog_.uniform("u_cam_right"), 1, &right[0]);
  glUniform3fv(prog_.uniform("u_cam_up"), 1, &up[0]);
  glUniform3fv(prog_.uniform("u_camera"), 1, &list.camera.position[0]);
  quads_->draw(scratch_, static_cast<GLsizei>(list.particles.size()));
  ++frame.stats.draw_calls;
  // Depth clears obey this mask too, so leaving it off would make a later clear keep old depth.
  glDepthMask(GL_TRUE);
}

}  // namespace zr
