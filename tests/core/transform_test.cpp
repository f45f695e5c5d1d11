/*
 * Checks object transforms: world and local poses through a parent chain, Euler angles, paths by
 * name, and the kept world matrix with its change tracking. Expected poses are worked out by hand
 * for small cases, while the matrix test compares against a product built afresh from local
 * matrices. A yaw of +90 degrees turns +z into +x and +x into -z, which explains most of the signs
 * below.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/engine.h"

namespace zr {
namespace {

// Compares each axis separately with an absolute tolerance, so it suits the small coordinates used
// here; far larger values would need a wider eps for float rounding.
void expect_near(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transforms, ChildFollowsParentAndWorldSettersInvert) {
  Engine engine;
  Object* p = engine.create_object("p");
  Object* c = engine.create_object("c", p);
  p->set_position(Vec3(10, 0, 0));
  p->set_euler_angles(Vec3(0, 90, 0));
  c->set_local_position(Vec3(0, 0, 2));  // 2 m ahead of the parent
  expect_near(c->position(), Vec3(12, 0, 0));
  expect_near(c->forward(), Vec3(1, 0, 0));
  c->set_position(Vec3(10, 1, -3));
  // The world offset from the parent is (0, 1, -3). Undoing the 90 degree yaw turns -z into +x,
  // which gives (3, 1, 0).
  expect_near(c->local_position(), Vec3(3, 1, 0));
  c->set_rotation(Quat(1, 0, 0, 0));
  expect_near(c->forward(), Vec3(0, 0, 1));
}

TEST(Transforms, ReparentingKeepsWorldPose) {
  Engine engine;
  Object* a = engine.create_object("a");
  Object* b = engine.create_object("b");
  a->set_position(Vec3(5, 0, 0));
  a->set_local_scale(Vec3(2));
  b->set_position(Vec3(1, 1, 1));
  // With a at x = 5 and scale 2, keeping the world pose means b's local position becomes (-2, 0.5,
  // 0.5) and its local scale 0.5.
  b->set_parent(a);
  expect_near(b->position(), Vec3(1, 1, 1));
  expect_near(b->lossy_scale(), Vec3(1));
  EXPECT_EQ(a->child(0), b);
  EXPECT_EQ(a->child(1), nullptr);
}

TEST(Transforms, LookAtAndRotateAround) {
  Engine engine;
  Object* o = engine.create_object("o");
  o->look_at(Vec3(-3, 0, 0));
  expect_near(o->forward(), Vec3(-1, 0, 0));
  o->set_position(Vec3(1, 0, 0));
  o->set_rotation(Quat(1, 0, 0, 0));
  o->rotate_around(Vec3(0), Vec3(0, 1, 0), 90);
  // The quarter turn about y through the origin carries the position from +x to -z and turns the
  // facing along with it, from +z to +x.
  expect_near(o->position(), Vec3(0, 0, -1));
  expect_near(o->forward(), Vec3(1, 0, 0));
}

struct EulerCase {
  Vec3 degrees;
};
class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};
TEST_P(EulerRoundTrip, DegreesSurvive) {
  const Vec3 d = GetParam().degrees;
  const Quat q = euler_degrees(d);
  const Quat back = euler_degrees(to_euler_degrees(q));
  // Angles are not compared directly, because different triples can mean the same rotation, above
  // all at a pitch of 90 or -90. A quaternion and its negative are also the same rotation, hence
  // the absolute value: 1 means equal.
  EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f);
}
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}}, EulerCase{{30, 45, 60}}, EulerCase{{90, 10, 0}},
                                           EulerCase{{-90, 200, 5}}, EulerCase{{0, 270, 0}},
                                           EulerCase{{359, 1, 179}}));

TEST(Transforms, PathsNameDuplicatesByOccurrence) {
  Engine engine;
  Object* root = engine.create_object("Root");
  engine.create_object("Wheel", root);
  Object* second = engine.create_object("Wheel", root);
  // Occurrences count from 0 and the first carries no suffix, so the second Wheel is #1 and the
  // plain path finds the one at index 0.
  EXPECT_EQ(second->path(), "Root/Wheel#1");
  EXPECT_EQ(engine.find_path("Root/Wheel#1"), second);
  EXPECT_EQ(engine.find_path("Root/Wheel")->sibling_index(), 0u);
  EXPECT_EQ(engine.find_path("Root/Nope"), nullptr);
}

}  // namespace
}  // namespace zr

namespace zr {
namespace {

// The world matrix is kept between reads; every change up the chain must show in the next
// read, and a read must equal the product of the local matrices down the chain.
TEST(Transforms, KeptWorldMatrixFollowsEveryChangeUpTheChain) {
  Engine engine;
  Object* a = engine.create_object("a");
  Object* b = engine.create_object("b", a);
  Object* c = engine.create_object("c", b);
  Object* d = engine.create_object("d");
  c->set_local_position({1, 2, 3});
  auto expected = [&] {
    Mat4 m = c->local_matrix();
    // Each parent's matrix goes on the left, since glm transforms column vectors: the child's
    // local matrix applies first, the topmost parent's last.
    for (Object* p = c->parent(); p; p = p->parent()) m = p->local_matrix() * m;
    return m;
  };
  struct Change {
    const char* what;
    std::function<void()> act;
  };
  // The order matters, as each change builds on the ones before: d can affect c only once b hangs
  // under it. The checks after the loop rely on that final tree too, with c under b under d and a
  // on its own.
  const Change changes[] = {
      {"own position", [&] { c->set_local_position({4, 0, 0}); }},
      {"parent rotation", [&] { b->set_local_euler_angles({0, 45, 0}); }},
      {"grandparent position", [&] { a->set_position({0, 0, 9}); }},
      {"grandparent scale", [&] { a->set_local_scale({2, 2, 2}); }},
      {"new parent", [&] { b->set_parent(d, false); }},
      {"the new parent moves", [&] { d->translate({-3, 0, 0}); }},
      {"own world rotation", [&] { c->set_rotation(euler_degrees({10, 20, 30})); }},
  };
  for (const Change& ch : changes) {
    (void)c->world_matrix();  // keep the old value
    ch.act();
    const Mat4 got = c->world_matrix(), want = expected();
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_NEAR(got[i][j], want[i][j], 1e-5f) << ch.what;
  }
  // A change elsewhere is seen by no one here, and nothing changed reads the same.
  const uint64_t before = Object::transform_clock();
  EXPECT_FALSE(a->branch_changed_since(before));
  c->set_local_position({0, 1, 0});
  EXPECT_TRUE(d->branch_changed_since(before));
  EXPECT_TRUE(b->branch_changed_since(before));
  EXPECT_FALSE(a->branch_changed_since(before));  // b now hangs under d
  // Only c moved: b's branch counts as changed because it contains c, but b's own transform does
  // not.
  EXPECT_FALSE(b->own_transform_changed_since(before));
}

}  // namespace
}  // namespace zr
