/*
 * Draws the frame's shadow blobs as instanced quads in one call: prepare() packs the list into a
 * reused float array, which draw() then blends over the scene with depth writes off.
 */
#include "platform/render/blob_shadow_pass.h"

#include <algorithm>

#include "platform/render/shaders.h"

namespace zr {

bool BlobShadowPass::init(std::string* error) {
  if (!build_program(prog_, shaders::kShadowVs, shaders::kShadowFs, "shadow", error)) return false;
  // Four floats then two per instance, the order in which prepare() packs them.
  quads_ = std::make_unique<InstancedQuad>(std::initializer_list<int>{4, 2});
  return true;
}

void BlobShadowPass::prepare(FrameContext& frame) {
  scratch_.clear();
  for (const auto& s : frame.list.shadows)
    scratch_.insert(scratch_.end(), {s.center.x, s.center.y, s.center.z, std::clamp(s.strength, 0.0f, 1.0f), s.radius_x,
                                     s.radius_z});
}

void BlobShadowPass::draw(FrameContext& frame) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pulls the quads slightly nearer in depth so they don't flicker against the ground they lie on.
  glPolygonOffset(-1, -1);
  prog_.use();
  glUniformMatrix4fv(prog_.uniform("u_view_proj"), 1, GL_FALSE, &frame.view_proj[0][0]);
  quads_->draw(scratch_, static_cast<GLsizei>(frame.list.shadows.size()));
  ++frame.stats.draw_calls;
  glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace zr
