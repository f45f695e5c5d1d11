/*
 * Fills one static buffer at init with a unit-sized dome followed by a flat disc, then reuses it
 * each frame: draw sets the uniforms once, draws the dome by index, and adds the disc as a fan
 * when the sun should show. Both draws share one program, and u_disc tells them apart: 0 for the
 * dome, a size for the disc. init must have succeeded before draw, since it makes the program and
 * the buffers. draw leaves depth writes and culling off, so a pass that needs them sets them
 * itself.
 */
#include "platform/render/sky_pass.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/shaders.h"

namespace zr {

namespace {
// The dome's rings and segments, and the sun's disc after its vertices in the same buffer.
constexpr int kSkyRings = 32, kSkySegs = 48, kSunSides = 20;
// 33 * 49 = 1617 dome vertices. This is also the index of the disc's centre, so it must match what
// build_dome pushes before the disc.
constexpr int kSkyVertices = (kSkyRings + 1) * (kSkySegs + 1);
}  // namespace

bool SkyPass::init(std::string* error) {
  if (!build_program(prog_, shaders::kSkyVs, shaders::kSkyFs, "sky", error)) return false;
  build_dome();
  return true;
}

SkyPass::~SkyPass() {
  // GL ignores the name 0, so this also holds when init failed before build_dome ran.
  glDeleteVertexArrays(1, &vao_);
  GLuint bufs[] = {vbo_, ibo_};
  glDeleteBuffers(2, bufs);
}

void SkyPass::build_dome() {
  // Rings bunched around the horizon, where the gradient changes fastest; enough of them
  // that the clouds worked out per vertex keep a soft round shape.
  std::vector<Vec3> pos;
  std::vector<uint32_t> idx;
  const int rings = kSkyRings, segs = kSkySegs;
  for (int r = 0; r <= rings; ++r) {
    const float t = float(r) / float(rings) * 2.0f - 1.0f;  // -1 (down) .. 1 (up)
    // Squaring t while keeping its sign packs the rings: the first one above the horizon has t =
    // 0.0625 and lies about 0.35 degrees up, where even spacing would give 5.6.
    const float el = 1.5707963f * t * std::abs(t);            // finer near 0
    // The last column repeats the first one's position, so the index sums below need no
    // wrap-around at the seam.
    for (int k = 0; k <= segs; ++k) {
      const float az = 6.2831853f * float(k) / float(segs);
      pos.push_back({std::cos(el) * std::cos(az), std::sin(el), std::cos(el) * std::sin(az)});
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int k = 0; k < segs; ++k) {
      // b is the vertex one ring above a. The winding is free because draw turns culling off.
      const uint32_t a = uint32_t(r * (segs + 1) + k), b = a + uint32_t(segs + 1);
      idx.insert(idx.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
  pos.push_back({0, 0, 0});  // the disc: a fan round its centre
  // The rim's first point is repeated to close the fan: centre plus 21 points makes the kSunSides
  // + 2 that draw asks for.
  for (int k = 0; k <= kSunSides; ++k) {
    const float a = 6.2831853f * float(k) / float(kSunSides);
    pos.push_back({std::cos(a), std::sin(a), 0});
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pos.size() * sizeof(Vec3)), pos.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
  // The vertex array remembers this binding, so it has to be made while vao_ is bound; draw then
  // binds only vao_.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  index_count_ = static_cast<GLsizei>(idx.size());
}

void SkyPass::draw(FrameContext& frame) {
  const DrawList& list = frame.list;
  const Mat4& view_proj = frame.view_proj;
  glEnable(GL_DEPTH_TEST);
  // Equal depth passes too, so a fragment lying exactly at the cleared far depth is not rejected
  // as GL_LESS would do.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  prog_.use();
  glUniformMatrix4fv(prog_.uniform("u_view_proj"), 1, GL_FALSE, &view_proj[0][0]);
  glUniform3fv(prog_.uniform("u_camera"), 1, &list.camera.position[0]);
  // Keeps the radius well past the near plane: a near clip of 0.1 gives 10, one of 5 gives 20.
  glUniform1f(prog_.uniform("u_radius"), std::max(list.camera.near_clip * 4.0f, 10.0f));
  const Vec3 top = rgb(list.sky.top), hor = rgb(list.sky.horizon), gnd = rgb(list.sky.ground);
  glUniform3fv(prog_.uniform("u_top"), 1, &top[0]);
  glUniform3fv(prog_.uniform("u_horizon"), 1, &hor[0]);
  glUniform3fv(prog_.uniform("u_ground"), 1, &gnd[0]);
  // The light's direction is the way the light travels, so the sun lies the opposite way. It must
  // not be zero, or normalizing yields NaN.
  const Vec3 to_light = -glm::normalize(list.light.direction);
  glUniform3fv(prog_.uniform("u_to_light"), 1, &to_light[0]);
  const Vec3 sun = rgb(list.sky.sun_tint) * 0.6f * list.light.intensity;
  glUniform3fv(prog_.uniform("u_sun"), 1, &sun[0]);
  const float cover = std::clamp(list.sky.cloud_cover, 0.0f, 1.0f);
  glUniform1f(prog_.uniform("u_cover"), cover);
  // Clouds dim with the light but keep 55% of their colour at intensity 0.
  const Vec3 cloud = rgb(list.sky.cloud_color) * (0.55f + 0.45f * list.light.intensity);
  glUniform3fv(prog_.uniform("u_cloud"), 1, &cloud[0]);
  glUniform1f(prog_.uniform("u_disc"), 0);
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, index_count_, GL_UNSIGNED_INT, nullptr);
  ++frame.stats.draw_calls;
  // The sun's disc, when the clouds let it show and it is in view.
  const Vec4 at = view_proj * Vec4(list.camera.position + to_light * 100.0f, 1.0f);
  // Comparing x and y with w tests the clip-space point without dividing; w > 0 drops a sun behind
  // the camera, and the 1.1 keeps a disc whose centre is just off screen.
  if (cover < 0.7f && to_light.y > -0.05f && at.w > 0 && std::abs(at.x) < at.w * 1.1f && std::abs(at.y) < at.w * 1.1f) {
    glUniform1f(prog_.uniform("u_disc"), 0.045f);
    glDrawArrays(GL_TRIANGLE_FAN, kSkyVertices, kSunSides + 2);
    ++frame.stats.draw_calls;
  }
  glBindVertexArray(0);
}

}  // namespace zr
