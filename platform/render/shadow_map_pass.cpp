#include "platform/render/shadow_map_pass.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/render/frustum.h"
#include "platform/render/shaders.h"

namespace zr {

bool ShadowMapPass::init(std::string* error) {
  if (!build_program(prog_, shaders::kDepthVs, shaders::kDepthFs, "shadow depth", error)) return false;
  return true;
}

ShadowMapPass::~ShadowMapPass() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (tex_) glDeleteTextures(1, &tex_);
}

void ShadowMapPass::set(bool on, int size, float box_metres) {
  on_ = on;
  size_ = std::clamp(size, 256, 4096);
  box_ = std::isfinite(box_metres) ? std::clamp(box_metres, 10.0f, 400.0f) : 70.0f;
}

bool ShadowMapPass::bind_target() {
  if (!fbo_ || tex_size_ != size_) {
    if (!fbo_) glGenFramebuffers(1, &fbo_);
    if (!tex_) glGenTextures(1, &tex_);
    glBindTexture(GL_TEXTURE_2D, tex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size_, size_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);  // with compare: 2x2 filtered edges
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    tex_size_ = size_;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
  static bool logged = false;
  if (!logged) log_line("render: no shadow map framebuffer on this driver; blob shadows instead");
  logged = true;
  on_ = false;
  return false;
}

void ShadowMapPass::place_box(const DrawList& list) {
  // The light's frame: looking along the sun, centred on the focus, the box's corners on
  // whole texels so the shadows' edges do not crawl as the vehicle moves.
  const Vec3 dir = glm::normalize(list.light.direction);
  const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const Mat4 view = glm::lookAtLH(-dir, Vec3(0), up);
  // The box lies mostly ahead of the focus, where the camera looks: what is behind the
  // vehicle is behind the camera too, and a texel spent there is never seen.
  Vec3 ahead = list.camera.rotation * Vec3(0, 0, 1);
  ahead.y = 0;
  ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : Vec3(0);
  const Vec3 focus = list.has_shadow_focus ? list.shadow_focus + ahead * (box_ * kLead)
                                           : list.camera.position + list.camera.rotation * Vec3(0, 0, box_ * 0.4f);
  const Vec3 f = view * Vec4(focus, 1);
  const float texel = box_ / float(size_), half = box_ * 0.5f;
  const float cx = std::floor(f.x / texel) * texel, cy = std::floor(f.y / texel) * texel;
  light_vp_ = glm::orthoLH_NO(cx - half, cx + half, cy - half, cy + half, f.z - 150.0f, f.z + 150.0f) * view;
}

void ShadowMapPass::prepare(FrameContext& frame) {
  const DrawList& list = frame.list;
  place_box(list);
  const Frustum box(light_vp_);
  items_.clear();
  for (uint32_t i = 0; i < list.instances.size(); ++i) {
    const DrawInstance& in = list.instances[i];
    const GpuMesh* g = frame.cache.find(in.mesh);
    if (!g) continue;
    const auto [center, radius] = world_sphere(in.model, g->bounds_min, g->bounds_max);
    // Ground and road slabs (wide and flat) shade nothing but themselves; a wide landmark
    // with towers on it does.
    const float tall = (g->bounds_max.y - g->bounds_min.y) * glm::length(Vec3(in.model[1]));
    if ((radius > kFineMeshRadius && tall < 2.0f) || !box.sphere_visible(center, radius)) continue;
    items_.push_back({in.mesh, i});
  }
  std::sort(items_.begin(), items_.end());
  // Runs of one mesh: small ones placed in the world for one merged draw, the rest instanced.
  instances_.clear();
  runs_.clear();
  merged_vertices_.clear();
  for (size_t a = 0; a < items_.size();) {
    size_t b = a;
    while (b < items_.size() && items_[b].first == items_[a].first) ++b;
    const GpuMesh& g = frame.cache.at(items_[a].first);
    if (frame.options.merge_small && !g.corners.empty() &&
        merged_vertices_.size() + (b - a) * g.corners.size() <= MergedMeshes::kVertexCap) {
      for (size_t k = a; k < b; ++k) MergedMeshes::place(g, list.instances[items_[k].second].model, Vec3(1), merged_vertices_);
    } else {
      runs_.push_back({items_[a].first, instances_.size(), b - a});
    }
    for (size_t k = a; k < b; ++k) instances_.push_back({list.instances[items_[k].second].model, Vec4(1), Vec4(0)});
    a = b;
  }
}

void ShadowMapPass::draw(FrameContext& frame) {
  if (bind_target()) {
    glViewport(0, 0, size_, size_);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // thin parts (canopies, awnings) have one side towards the sun
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    prog_.use();
    glUniformMatrix4fv(prog_.uniform("u_light_vp"), 1, GL_FALSE, &light_vp_[0][0]);
    draw_casters(frame);
    glDisable(GL_POLYGON_OFFSET_FILL);
    frame.shadow_drawn = true;
    frame.light_vp = light_vp_;
    frame.shadow_texture = tex_;
  }
  frame.target.bind();  // back to this frame's target
}

void ShadowMapPass::draw_casters(FrameContext& frame) {
  frame.cache.upload_instances(instances_);
  for (const Run& run : runs_) {
    const GpuMesh& g = frame.cache.at(run.mesh);
    frame.cache.bind_instances(g, run.first);
    glDrawElementsInstanced(GL_TRIANGLES, g.index_count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(run.count));
    frame.flush.handed_over(static_cast<int>(run.count) * g.index_count / 3, frame.stats);
    ++frame.stats.draw_calls;
  }
  if (!merged_vertices_.empty()) {
    merged_.upload(merged_vertices_);
    merged_.draw(0, static_cast<GLsizei>(merged_vertices_.size()), frame);
  }
  glBindVertexArray(0);
}

}  // namespace zr
