/*
 * Checks BtWorld on small scenes placed by hand: a box coming to rest, which groups meet, what
 * raycasts report, and which child of a compound shape is touched. A test builds its bodies, adds
 * them under a group, and then steps the world or casts a ray straight away. Touching pairs are
 * read back from the world after stepping and matched in either order. The bodies belong to the
 * test and the world only refers to them, so they are removed before they go out of scope.
 */
#include "platform/physics/bt_world.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/physics/bt_convert.h"

namespace zr {
namespace {

// The order of the fields matters: members are destroyed last to first, so the rigid body goes
// before the shape it points to.
struct Body {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> body;
};

// Takes ownership of the shape. Mass 0 gives a body that forces do not move; flags are added to
// turn it into a trigger or a kinematic body.
Body make(btCollisionShape* shape, float mass, glm::vec3 pos, int flags = 0) {
  Body b;
  b.shape.reset(shape);
  btVector3 inertia(0, 0, 0);
  if (mass > 0) shape->calculateLocalInertia(mass, inertia);
  // With no motion state, the body keeps its own transform, which starts from
  // m_startWorldTransform and is what the tests read back.
  btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
  ci.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), to_bt(pos));
  b.body = std::make_unique<btRigidBody>(ci);
  // The flags are OR-ed in because Bullet has already marked a zero-mass body as static in its
  // constructor; plain assignment would drop that mark.
  b.body->setCollisionFlags(b.body->getCollisionFlags() | flags);
  return b;
}

// The world may report a pair either way round, so both orders count as a match.
bool pair_found(BtWorld& w, const btCollisionObject* x, const btCollisionObject* y) {
  std::vector<TouchingPair> pairs;
  w.touching_pairs(pairs);
  for (const auto& p : pairs)
    if ((p.a == x && p.b == y) || (p.a == y && p.b == x)) return true;
  return false;
}

TEST(BtWorld, FallingBoxRestsOnGroundAndTouches) {
  BtWorld w;
  auto ground = make(new btBoxShape(btVector3(10, 0.5f, 10)), 0, {0, -0.5f, 0});
  auto box = make(new btBoxShape(btVector3(0.5f, 0.5f, 0.5f)), 1, {0, 3, 0});
  w.add(ground.body.get(), group::kStatic);
  w.add(box.body.get(), group::kDynamic);
  // 150 steps of 0.02 s are 3 s, enough to fall and settle. The ground's top is at -0.5 + 0.5 = 0,
  // so the box centre must rest at its half height, 0.5.
  for (int i = 0; i < 150; ++i) w.step(0.02f);
  EXPECT_NEAR(box.body->getWorldTransform().getOrigin().y(), 0.5f, 0.05f);
  EXPECT_TRUE(pair_found(w, ground.body.get(), box.body.get()));
  // The world is declared first and so outlives both bodies; without these removals it would be
  // left holding pointers to freed objects.
  w.remove(box.body.get());
  w.remove(ground.body.get());
}

TEST(BtWorld, TriggersMeetMoversButNotStaticGeometry) {
  BtWorld w;
  auto trigger = make(new btBoxShape(btVector3(2, 2, 2)), 0, {0, 0, 0}, btCollisionObject::CF_NO_CONTACT_RESPONSE);
  // The wall covers x from -0.5 to 1.5, inside the trigger and across the sphere. All three
  // overlap, so a missing pair can only come from the group rules, not from distance.
  auto wall = make(new btBoxShape(btVector3(1, 1, 1)), 0, {0.5f, 0, 0});
  auto kin = make(new btSphereShape(0.5f), 0, {0, 0, 0}, btCollisionObject::CF_KINEMATIC_OBJECT);
  w.add(trigger.body.get(), group::kStaticTrigger);
  w.add(wall.body.get(), group::kStatic);
  w.add(kin.body.get(), group::kKinematic);
  for (int i = 0; i < 3; ++i) w.step(0.02f);
  // A kinematic body held still inside a trigger keeps touching it, step after step.
  EXPECT_TRUE(pair_found(w, trigger.body.get(), kin.body.get()));
  EXPECT_FALSE(pair_found(w, trigger.body.get(), wall.body.get()));
  // Kinematic bodies do not collide with static geometry.
  EXPECT_FALSE(pair_found(w, wall.body.get(), kin.body.get()));
  for (auto* b : {trigger.body.get(), wall.body.get(), kin.body.get()}) w.remove(b);
}

TEST(BtWorld, RaycastHonoursMaskAndIgnore) {
  BtWorld w;
  // Along z the trigger covers 4 to 6 and the wall 9 to 11, so a ray from the origin meets the
  // trigger first.
  auto trigger = make(new btBoxShape(btVector3(1, 1, 1)), 0, {0, 0, 5}, btCollisionObject::CF_NO_CONTACT_RESPONSE);
  auto wall = make(new btBoxShape(btVector3(1, 1, 1)), 0, {0, 0, 10});
  w.add(trigger.body.get(), group::kStaticTrigger);
  w.add(wall.body.get(), group::kStatic);
  w.step(0.02f);
  RayHit hit;
  // The direction has length 2, yet the distance must still be 4 world units: it is not scaled by
  // the length of the direction.
  ASSERT_TRUE(w.raycast({0, 0, 0}, {0, 0, 2}, 100, group::kAll, &hit));
  EXPECT_EQ(hit.object, trigger.body.get());
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  // kSolid leaves out the trigger, so the ray passes through it to the wall's near face at z = 9,
  // whose normal points back at the origin.
  ASSERT_TRUE(w.raycast({0, 0, 0}, {0, 0, 1}, 100, group::kSolid, &hit));
  EXPECT_EQ(hit.object, wall.body.get());
  EXPECT_NEAR(hit.point.z, 9.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_FALSE(w.raycast({0, 0, 0}, {0, 0, 1}, 100, group::kSolid, &hit, wall.body.get()));
  // The wall's face is 9 away, so a reach of 8 falls short. A zero direction, tested next, must
  // count as a miss.
  EXPECT_FALSE(w.raycast({0, 0, 0}, {0, 0, 1}, 8, group::kSolid, &hit));
  EXPECT_FALSE(w.raycast({0, 0, 0}, {0, 0, 0}, 100, group::kAll, &hit));
  w.remove(trigger.body.get());
  w.remove(wall.body.get());
}

TEST(BtWorld, RaycastIsExactOnLargeBoxes) {
  // A city ground slab: Bullet's own cast lands centimetres off on boxes this size.
  for (float half : {1.0f, 400.0f}) {
    BtWorld w;
    auto ground = make(new btBoxShape(btVector3(half, 0.5f, half)), 0, {0, -0.5f, 0});
    w.add(ground.body.get(), group::kStatic);
    for (float x : {0.0f, 0.37f, 0.9f}) {
      RayHit hit;
      // The ray starts 0.6 above the surface and reaches 0.65, only 0.05 beyond it, so an error of
      // a few centimetres could lose the hit altogether. All the x and z values stay inside the
      // smaller slab too.
      ASSERT_TRUE(w.raycast({x, 0.6f, -0.9f}, {0, -1, 0}, 0.65f, group::kAll, &hit)) << half;
      EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f) << "half size " << half << ", x " << x;
      EXPECT_NEAR(hit.distance, 0.6f, 1e-4f);
      EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    }
    w.remove(ground.body.get());
  }
}

TEST(BtWorld, CompoundChildrenAreReported) {
  BtWorld w;
  // A compound shape does not own its children, so the test deletes both spheres itself at the
  // end, while Body frees the compound.
  auto* compound = new btCompoundShape();
  auto* left = new btSphereShape(0.5f);
  auto* right = new btSphereShape(0.5f);
  compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(-3, 0, 0)), left);
  compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(3, 0, 0)), right);
  auto body = make(compound, 0, {0, 0, 0}, btCollisionObject::CF_KINEMATIC_OBJECT);
  // The trigger covers x from 2 to 4. Only the right sphere (2.5 to 3.5) is inside, so one pair is
  // expected, with child index 1, the second one added.
  auto trigger = make(new btBoxShape(btVector3(1, 1, 1)), 0, {3, 0, 0}, btCollisionObject::CF_NO_CONTACT_RESPONSE);
  w.add(body.body.get(), group::kKinematic);
  w.add(trigger.body.get(), group::kStaticTrigger);
  w.step(0.02f);
  std::vector<TouchingPair> pairs;
  w.touching_pairs(pairs);
  ASSERT_EQ(pairs.size(), 1u);
  const int child = pairs[0].a == body.body.get() ? pairs[0].child_a : pairs[0].child_b;
  EXPECT_EQ(child, 1);
  w.remove(body.body.get());
  w.remove(trigger.body.get());
  delete left;
  delete right;
}

}  // namespace
}  // namespace zr
