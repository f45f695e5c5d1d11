#include "platform/physics/mesh_collider.h"

#include <btBulletCollisionCommon.h>

#include <string>

#include "platform/core/log.h"
#include "platform/physics/bt_convert.h"

namespace zr {

// Bullet keeps pointers into the arrays, so they live as long as the shape. The shape is
// built on a fresh copy each time, so the previous one stays valid until it is replaced.
struct MeshCollider::Data {
  struct Built {
    std::vector<btVector3> verts;
    std::vector<int> tris;
    std::unique_ptr<btTriangleIndexVertexArray> array;
  };
  std::vector<std::unique_ptr<Built>> built;
};

MeshCollider::MeshCollider() : data_(std::make_unique<Data>()) {}
MeshCollider::~MeshCollider() = default;

void MeshCollider::set_mesh(std::vector<Vec3> verts, std::vector<int32_t> tris) {
  vertices = std::move(verts);
  indices = std::move(tris);
  refresh();
}

std::unique_ptr<btCollisionShape> MeshCollider::make_shape(Vec3 scale) const {
  auto fail = [this](const std::string& why) {
    log_line("MeshCollider on " + object().path() + ": " + why + "; left out of the physics world");
    return std::unique_ptr<btCollisionShape>();
  };
  if (indices.empty() || vertices.empty()) return fail("empty mesh");
  if (indices.size() % 3 != 0) return fail("index count is not a multiple of 3");
  for (int32_t i : indices)
    if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return fail("index " + std::to_string(i) + " out of range");
  auto b = std::make_unique<Data::Built>();
  b->verts.reserve(vertices.size());
  for (const Vec3& v : vertices) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return fail("vertex is not a number");
    b->verts.push_back(to_bt(v * scale));
  }
  b->tris.assign(indices.begin(), indices.end());
  btIndexedMesh mesh;
  mesh.m_numTriangles = static_cast<int>(b->tris.size() / 3);
  mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(b->tris.data());
  mesh.m_triangleIndexStride = 3 * sizeof(int);
  mesh.m_numVertices = static_cast<int>(b->verts.size());
  mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(b->verts.data());
  mesh.m_vertexStride = sizeof(btVector3);
  mesh.m_vertexType = PHY_FLOAT;
  mesh.m_indexType = PHY_INTEGER;
  b->array = std::make_unique<btTriangleIndexVertexArray>();
  b->array->addIndexedMesh(mesh, PHY_INTEGER);
  auto shape = std::make_unique<btBvhTriangleMeshShape>(b->array.get(), true);
  // Keep only the arrays of the newest shape and the one it replaces.
  if (data_->built.size() > 1) data_->built.erase(data_->built.begin(), data_->built.end() - 1);
  data_->built.push_back(std::move(b));
  return shape;
}

}  // namespace zr
