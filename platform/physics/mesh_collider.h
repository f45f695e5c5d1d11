#pragma once
// A static triangle mesh (streets, ramps). Vertices are local to the object; indices come
// in threes. A mesh under a rigid body is left out of the world (and logged): moving
// concave shapes are not supported.
#include <vector>

#include "platform/physics/collider.h"

namespace zr {

class MeshCollider final : public Collider {
 public:
  ZR_COMPONENT(MeshCollider);
  MeshCollider();
  ~MeshCollider() override;
  std::vector<Vec3> vertices;
  std::vector<int32_t> indices;
  static void describe(ClassBuilder<MeshCollider>& c) {
    describe_base(c);
    c.field("vertices", &MeshCollider::vertices).field("indices", &MeshCollider::indices);
  }
  // Replaces the mesh (and rebuilds it if the collider is in the world).
  void set_mesh(std::vector<Vec3> verts, std::vector<int32_t> tris);
  std::unique_ptr<btCollisionShape> make_shape(Vec3 scale) const override;
  bool concave() const override { return true; }

 private:
  struct Data;
  std::unique_ptr<Data> data_;  // triangle arrays the Bullet shape points into
};

}  // namespace zr
