#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace zr {
namespace {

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
  EXPECT_EQ(second->path(), "Root/Wheel#1");
  EXPECT_EQ(engine.find_path("Root/Wheel#1"), second);
  EXPECT_EQ(engine.find_path("Root/Wheel")->sibling_index(), 0u);
  EXPECT_EQ(engine.find_path("Root/Nope"), nullptr);
}

}  // namespace
}  // namespace zr
