/*
 * Helpers the passes share: a culling sphere, program building with a labelled error, and two
 * owners of GL buffers. MergedMeshes works in steps: place gathers world-space corners, upload
 * sends them all, and draw then renders ranges of them. InstancedQuad uploads and draws in one
 * call. Both create their GL objects in the constructor and delete them in the destructor, so the
 * context must be current at both times.
 */
#include "platform/render/render_pass.h"

#include <algorithm>
#include <cstdint>

#include "platform/render/gl_program.h"

namespace zr {

WorldSphere world_sphere(const Mat4& model, Vec3 bounds_min, Vec3 bounds_max) {
  const Vec3 center = model * Vec4((bounds_min + bounds_max) * 0.5f, 1);
  const float scale =
      std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
  // A box from -1 to 1 scaled by (3, 1, 1) gets 1.73 * 3 = 5.2, more than it needs: without shear,
  // the sphere still encloses the box.
  return {center, glm::length(bounds_max - bounds_min) * 0.5f * scale};
}

bool build_program(GlProgram& program, const char* vertex, const char* fragment, const char* what, std::string* error) {
  std::string why;
  if (program.build(vertex, fragment, &why)) return true;
  if (error) *error = std::string(what) + " " + why;
  return false;
}

MergedMeshes::MergedMeshes() {
  // World-space vertices; the instance attributes are left off and read constants.
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  mesh_vertex_attributes();
  glBindVertexArray(0);
}

MergedMeshes::~MergedMeshes() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
}

void MergedMeshes::place(const GpuMesh& g, const Mat4& model, Vec3 tint, std::vector<MeshVertex>& out) {
  // As the mesh shader does it: the normal through the rotation times the inverse scale.
  const glm::mat3 r(model);
  // The columns of r hold rotation times scale, so dividing by the squared scale leaves the
  // inverse: at scale 2, 2 / 4 = 1/2. The floor avoids dividing by zero on a flattened axis.
  const Vec3 s2 = glm::max(Vec3(glm::dot(r[0], r[0]), glm::dot(r[1], r[1]), glm::dot(r[2], r[2])), Vec3(1e-8f));
  for (const MeshVertex& v : g.corners)
    out.push_back({Vec3(model * Vec4(v.position, 1)), r * (v.normal / s2), v.color * tint, v.uv});
}

void MergedMeshes::upload(const std::vector<MeshVertex>& vertices) const {
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // This replaces the whole buffer, so one vector must carry the vertices of every range drawn
  // afterwards.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
               GL_STREAM_DRAW);
}

void MergedMeshes::draw(GLint first, GLsizei count, FrameContext& frame) const {
  glBindVertexArray(vao_);
  // The instance attributes, off in this array, read these constants: no move, white.
  for (GLuint k = 0; k < 4; ++k) glVertexAttrib4f(4 + k, k == 0, k == 1, k == 2, k == 3);
  // Constant attribute values belong to the context, not the vertex array, so each draw sets them
  // again.
  glVertexAttrib4f(8, 1, 1, 1, 1);
  glVertexAttrib4f(9, 0, 0, 0, 0);
  glDrawArrays(GL_TRIANGLES, first, count);
  frame.flush.handed_over(count / 3, frame.stats);
  ++frame.stats.draw_calls;
}

InstancedQuad::InstancedQuad(std::initializer_list<int> sizes) {
  const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glGenBuffers(1, &quad_vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, quad_vbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  // Each attribute pointer below captures the buffer bound now, so this must come before the loop.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  int stride = 0;
  for (int s : sizes) stride += s;
  int offset = 0;
  GLuint loc = 1;
  // Sizes {4, 4, 3} give a stride of 44 bytes and offsets 0, 16 and 32 at locations 1, 2 and 3.
  for (int s : sizes) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, s, GL_FLOAT, GL_FALSE, stride * 4, reinterpret_cast<const void*>(static_cast<uintptr_t>(offset * 4)));
    glVertexAttribDivisor(loc, 1);
    offset += s;
    ++loc;
  }
  glBindVertexArray(0);
}

InstancedQuad::~InstancedQuad() {
  glDeleteVertexArrays(1, &vao_);
  GLuint bufs[] = {quad_vbo_, vbo_};
  glDeleteBuffers(2, bufs);
}

// data must hold instances times the sum of the constructor's sizes, tightly packed.
void InstancedQuad::draw(const std::vector<float>& data, GLsizei instances) const {
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
  glBindVertexArray(vao_);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, instances);
  glBindVertexArray(0);
}

}  // namespace zr
