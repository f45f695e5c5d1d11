#pragma once
// The Bullet side of the physics world: the dynamics world, our collision groups, stepping,
// filtered raycasts and the scan of touching pairs that contact events are built from.
// Knows nothing about scene objects; bodies are tagged through Bullet's user indexes.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>

namespace zr {

// Collision groups: who may touch whom follows the usual rules of a game engine:
// static geometry only meets moving bodies; triggers meet anything that moves.
namespace group {
constexpr int kStatic = 1 << 6;         // solid collider without a rigid body
constexpr int kDynamic = 1 << 7;        // simulated rigid body
constexpr int kKinematic = 1 << 8;      // kinematic rigid body or character capsule
constexpr int kStaticTrigger = 1 << 9;  // trigger without a rigid body
constexpr int kBodyTrigger = 1 << 10;   // trigger carried by a rigid body
constexpr int kAll = kStatic | kDynamic | kKinematic | kStaticTrigger | kBodyTrigger;
constexpr int kSolid = kStatic | kDynamic | kKinematic;
int mask_of(int group);
}  // namespace group

// One touching pair found after a step. The child index is the compound child of the body,
// or -1 when the body is not a compound.
struct TouchingPair {
  const btCollisionObject* a = nullptr;
  const btCollisionObject* b = nullptr;
  int child_a = -1;
  int child_b = -1;
  btVector3 point{0, 0, 0};   // on b, world space
  btVector3 normal{0, 1, 0};  // world space, from b towards a
};

struct RayHit {
  const btCollisionObject* object = nullptr;
  int child = -1;
  glm::vec3 point{0};
  glm::vec3 normal{0};
  float distance = 0;
};

class BtWorld {
 public:
  // Points closer than this count as touching (resting contacts hover around zero).
  static constexpr float kTouchDistance = 0.005f;

  BtWorld();
  ~BtWorld();
  BtWorld(const BtWorld&) = delete;
  BtWorld& operator=(const BtWorld&) = delete;

  btDiscreteDynamicsWorld& world();
  void set_gravity(glm::vec3 g);
  glm::vec3 gravity() const;

  // Adds a collision object with one of our groups (and that group's mask unless one is
  // given); rigid bodies go through addRigidBody.
  void add(btCollisionObject* object, int group, int mask = -1);
  void remove(btCollisionObject* object);

  // One fixed step, no substeps: the engine's clock already cut time into steps.
  void step(float dt);

  // Every pair with at least one point closer than kTouchDistance; a pair of compounds
  // gives one entry per touching child pair. Order follows Bullet's manifolds.
  void touching_pairs(std::vector<TouchingPair>& out) const;

  // Closest hit along dir (normalised inside) within max_distance, over the groups in mask.
  bool raycast(glm::vec3 origin, glm::vec3 dir, float max_distance, int mask, RayHit* hit,
               const btCollisionObject* ignore = nullptr) const;

 private:
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  class MoversWorld;
  std::unique_ptr<MoversWorld> world_;
};

}  // namespace zr
