#include "platform/render/opaque_pass.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/frustum.h"
#include "platform/render/shaders.h"

namespace zr {

bool OpaquePass::init(std::string* error) {
  // Program k: [0] plain, [1] patterned, [2] textured; the shadowed set adds SHADOWS.
  const char* variants[kPrograms] = {"", "#define PATTERN 1\n", "#define TEXTURED 1\n"};
  const char* names[kPrograms] = {"mesh", "patterned mesh", "textured mesh"};
  for (int k = 0; k < kPrograms; ++k)
    for (int shadowed = 0; shadowed < 2; ++shadowed) {
      const std::string defs = std::string(shaders::kMeshHeader) + variants[k] + (shadowed ? "#define SHADOWS 1\n" : "");
      const std::string vs = defs + shaders::kMeshVs, fs = defs + shaders::kMeshFs;
      if (!build_program(shadowed ? shadowed_[k] : plain_[k], vs.c_str(), fs.c_str(), names[k], error)) return false;
    }
  return true;
}

OpaquePass::~OpaquePass() {
  if (coarse_sampler_) glDeleteSamplers(1, &coarse_sampler_);
}

void OpaquePass::prepare(FrameContext& frame) {
  cull_into_batches(frame);
  merge_small(frame);
  order_batches(frame.list);
}

void OpaquePass::cull_into_batches(FrameContext& frame) {
  const DrawList& list = frame.list;
  GpuCache& cache = frame.cache;
  const Frustum frustum(frame.view_proj);
  const Vec3 eye = list.camera.position;
  const float density = list.fog ? list.sky.fog_density : 0.0f;
  // The view distance: past where the fog leaves under 1/256 of a colour (exp(-x^2) with
  // x^2 > ln 256), anything is drawn in the fog colour over the fog-coloured horizon.
  const float view_distance = density > 0 ? std::sqrt(std::log(256.0f)) / density : std::numeric_limits<float>::max();
  batches_.resize(cache.mesh_count() * kBatchPrograms);
  for (auto& b : batches_) b.items.clear();
  // With the shadow map, only what reaches into its box reads it. Built whatever the
  // preset; only read when the shadow map was drawn this frame.
  const Frustum light_box(frame.shadow_drawn ? frame.light_vp : Mat4(1.0f));
  for (uint32_t i = 0; i < list.instances.size(); ++i) {
    const DrawInstance& in = list.instances[i];
    const GpuMesh* g = cache.find(in.mesh);
    if (!g) continue;
    const auto [center, radius] = world_sphere(in.model, g->bounds_min, g->bounds_max);
    const float distance = glm::length(center - eye);
    // Street furniture (lamps, benches, people) is a few pixels past 160 m: not drawn there,
    // which saves a software renderer most of the vertices of a long view down a street.
    const bool small_and_far = radius < 4.0f && distance > 160.0f;
    if (small_and_far || distance - radius > view_distance || !frustum.sphere_visible(center, radius)) {
      ++frame.stats.instances_culled;
      continue;
    }
    // Near and small first, so early depth rejection skips hidden pixels; ground and road
    // slabs, whose far side is far away, come last as they hide almost nothing.
    const bool patterned = in.pattern != SurfacePattern::Plain;
    const MeshId drawn = radius > kFineMeshRadius ? cache.fine_mesh(in.mesh) : in.mesh;
    if (batches_.size() < cache.mesh_count() * kBatchPrograms) batches_.resize(cache.mesh_count() * kBatchPrograms);
    const bool shadowed = frame.shadow_drawn && light_box.sphere_visible(center, radius);
    const uint32_t program = (patterned ? 1 : (cache.at(drawn).texture ? 2 : 0)) + (shadowed ? kPrograms : 0);
    batches_[drawn * kBatchPrograms + program].items.push_back({distance + radius, i});
  }
}

void OpaquePass::merge_small(FrameContext& frame) {
  // Small meshes go into one merged batch per program and texture (patterned ones keep their
  // instance's pattern and stay instanced), while the frame's vertices stay under the cap.
  const DrawList& list = frame.list;
  merged_base_ = static_cast<uint32_t>(batches_.size());
  merged_.clear();
  merged_vertices_.clear();
  size_t merged_count = 0;
  batch_order_.clear();
  for (uint32_t b = 0; b < merged_base_; ++b) {
    auto& items = batches_[b].items;
    if (items.empty()) continue;
    std::sort(items.begin(), items.end(), [](const SortedInstance& a, const SortedInstance& c) { return a.key < c.key; });
    batches_[b].first_key = items.front().key;
    const GpuMesh& g = frame.cache.at(b / kBatchPrograms);
    const int program = static_cast<int>(b % kBatchPrograms);
    if (frame.options.merge_small && !g.corners.empty() && program % kPrograms != 1 &&
        merged_count + items.size() * g.corners.size() <= MergedMeshes::kVertexCap) {
      auto it = std::find_if(merged_.begin(), merged_.end(),
                             [&](const MergedBatch& m) { return m.program == program && m.texture == g.texture; });
      if (it == merged_.end()) {
        merged_.push_back({program, g.texture, {}, items.front().key, 0, 0});
        it = merged_.end() - 1;
      }
      it->first_key = std::min(it->first_key, items.front().key);
      for (const SortedInstance& si : items) it->items.push_back(si.index);
      merged_count += items.size() * g.corners.size();
      continue;
    }
    batch_order_.push_back(b);
  }
  for (uint32_t m = 0; m < merged_.size(); ++m) {
    MergedBatch& mb = merged_[m];
    mb.first_vertex = static_cast<GLint>(merged_vertices_.size());
    for (uint32_t i : mb.items) {
      const DrawInstance& in = list.instances[i];
      MergedMeshes::place(frame.cache.at(in.mesh), in.model, Vec3(in.color.r, in.color.g, in.color.b), merged_vertices_);
    }
    mb.vertices = static_cast<GLsizei>(merged_vertices_.size()) - mb.first_vertex;
    batch_order_.push_back(merged_base_ + m);
  }
}

void OpaquePass::order_batches(const DrawList& list) {
  instances_.clear();
  if (batch_order_.empty()) return;
  const auto first_key = [&](uint32_t b) { return b < merged_base_ ? batches_[b].first_key : merged_[b - merged_base_].first_key; };
  std::sort(batch_order_.begin(), batch_order_.end(), [&](uint32_t a, uint32_t b) { return first_key(a) < first_key(b); });
  for (uint32_t b : batch_order_) {
    if (b >= merged_base_) continue;
    for (const SortedInstance& s : batches_[b].items) {
      const DrawInstance& in = list.instances[s.index];
      instances_.push_back({in.model, Vec4(in.color.r, in.color.g, in.color.b, in.color.a),
                            Vec4(in.texture_offset, static_cast<float>(in.pattern), in.pattern_scale)});
    }
  }
}

void OpaquePass::draw(FrameContext& frame) {
  if (batch_order_.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the left-handed view mirrors the outward-facing winding
  set_uniforms(frame);
  bind_textures(frame);
  frame.cache.upload_instances(instances_);
  if (!merged_vertices_.empty()) merged_draw_.upload(merged_vertices_);
  issue(frame);
  unbind_textures(frame);
  glDisable(GL_CULL_FACE);
}

void OpaquePass::set_uniforms(const FrameContext& frame) {
  const DrawList& list = frame.list;
  const Vec3 eye = list.camera.position;
  const float density = list.fog ? list.sky.fog_density : 0.0f;
  const Vec3 to_light = -glm::normalize(list.light.direction);
  const Vec3 light = rgb(list.light.color) * rgb(list.sky.sun_tint) * list.light.intensity;
  // The hemisphere: a fifth more light from the sky above, a fifth less bounced from below,
  // so upright faces keep the light's ambient as it is given.
  const Vec3 ambient = rgb(list.light.ambient) * 1.2f;
  const Vec3 ambient_ground = rgb(list.light.ambient) * 0.8f;
  const Vec3 fog = rgb(list.sky.fog_color);
  const Vec3 sheen = rgb(list.sky.horizon) * 0.55f;
  for (int k = 0; k < (frame.shadow_drawn ? kBatchPrograms : kPrograms); ++k) {
    const bool shadows = k >= kPrograms;
    GlProgram& prog = program(k);
    prog.use();
    glUniform3fv(prog.uniform("u_ambient_ground"), 1, &ambient_ground[0]);
    if (shadows) {
      glUniformMatrix4fv(prog.uniform("u_light_vp"), 1, GL_FALSE, &frame.light_vp[0][0]);
      glUniform1i(prog.uniform("u_shadow_map"), 1);
      // About two texels of depth at the box's depth range, against acne on sunlit faces.
      glUniform1f(prog.uniform("u_shadow_bias"), 0.0015f);
    }
    glUniformMatrix4fv(prog.uniform("u_view_proj"), 1, GL_FALSE, &frame.view_proj[0][0]);
    glUniform3fv(prog.uniform("u_to_light"), 1, &to_light[0]);
    glUniform3fv(prog.uniform("u_light_color"), 1, &light[0]);
    glUniform3fv(prog.uniform("u_ambient"), 1, &ambient[0]);
    glUniform3fv(prog.uniform("u_fog_color"), 1, &fog[0]);
    glUniform1f(prog.uniform("u_fog_density"), density);
    glUniform1f(prog.uniform("u_wet"), std::clamp(list.sky.wetness, 0.0f, 1.0f));
    glUniform1f(prog.uniform("u_snow"), std::clamp(list.sky.snow_cover, 0.0f, 1.0f));
    glUniform3fv(prog.uniform("u_sheen"), 1, &sheen[0]);
    glUniform3fv(prog.uniform("u_camera"), 1, &eye[0]);
  }
  for (GlProgram* textured : {&plain_[2], &shadowed_[2]}) {
    textured->use();
    glUniform1i(textured->uniform("u_tex"), 0);
  }
}

void OpaquePass::bind_textures(const FrameContext& frame) {
  // Without fine texture filtering one mip level is read, not two blended: half the texel
  // reads of every textured pixel on a software renderer.
  if (!frame.options.fine_filtering) {
    if (!coarse_sampler_) {
      glGenSamplers(1, &coarse_sampler_);
      glSamplerParameteri(coarse_sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
      glSamplerParameteri(coarse_sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glSamplerParameteri(coarse_sampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
      glSamplerParameteri(coarse_sampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    glBindSampler(0, coarse_sampler_);
  }
  if (frame.shadow_drawn) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, frame.shadow_texture);
  }
  glActiveTexture(GL_TEXTURE0);
}

void OpaquePass::issue(FrameContext& frame) {
  size_t first = 0;
  int bound = -1;
  for (uint32_t b : batch_order_) {
    const bool is_merged = b >= merged_base_;
    const int prog = is_merged ? merged_[b - merged_base_].program : static_cast<int>(b % kBatchPrograms);
    if (prog != bound) {
      program(prog).use();
      bound = prog;
    }
    if (is_merged) {
      const MergedBatch& mb = merged_[b - merged_base_];
      if (prog % kPrograms == 2) glBindTexture(GL_TEXTURE_2D, mb.texture);
      merged_draw_.draw(mb.first_vertex, mb.vertices, frame);
      frame.stats.instances_drawn += static_cast<int>(mb.items.size());
      frame.stats.triangles += mb.vertices / 3;
      continue;
    }
    const size_t count = batches_[b].items.size();
    const GpuMesh& g = frame.cache.at(b / kBatchPrograms);
    if (prog % kPrograms == 2) glBindTexture(GL_TEXTURE_2D, g.texture);
    frame.cache.bind_instances(g, first);
    glDrawElementsInstanced(GL_TRIANGLES, g.index_count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    const int triangles = static_cast<int>(count) * g.index_count / 3;
    frame.flush.handed_over(triangles, frame.stats);
    ++frame.stats.draw_calls;
    frame.stats.instances_drawn += static_cast<int>(count);
    frame.stats.triangles += triangles;
    first += count;
  }
  glBindVertexArray(0);
}

void OpaquePass::unbind_textures(const FrameContext& frame) {
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindSampler(0, 0);
  if (frame.shadow_drawn) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
  }
}

}  // namespace zr
