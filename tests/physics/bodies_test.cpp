#include <cmath>
#include <functional>

#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_collider.h"
#include "platform/physics/mesh_collider.h"
#include "tests/physics/physics_fixture.h"

namespace zr::test {
namespace {

TEST_F(PhysicsScene, TimeScaleDrivesTheSteps) {
  struct Case {
    float scale;
    int frames;
    int expected_steps;
  };
  // 60 frames of 1/60 s: one scaled second is 50 steps at scale 1.
  for (const Case c : {Case{1.0f, 60, 50}, Case{0.15f, 60, 7}, Case{0.0f, 60, 0}}) {
    Engine e;
    Object* ball = e.create_object("Ball");
    ball->set_position({0, 10, 0});
    ball->add<Rigidbody>();
    ball->add<SphereCollider>();
    e.set_time_scale(c.scale);
    for (int i = 0; i < c.frames; ++i) e.frame_seconds(1.0 / 60);
    EXPECT_EQ(PhysicsWorld::of(e).steps(), static_cast<uint64_t>(c.expected_steps)) << c.scale;
    // Free fall over the steps that ran: y = 10 - g t^2 / 2 (within the integrator's error).
    const float t = 0.02f * c.expected_steps;
    EXPECT_NEAR(ball->position().y, 10 - 9.81f * t * t / 2, 0.05f + 0.2f * t) << c.scale;
    if (c.scale == 0) {
      EXPECT_EQ(ball->position().y, 10.0f);
    }
  }
}

TEST_F(PhysicsScene, ForcesDragAndGravity) {
  Object* o = make("Body", {0, 0, 0});
  auto* rb = o->add<Rigidbody>();
  rb->mass = 4;
  rb->use_gravity = false;
  box(o, {1, 1, 1});
  step();
  // A continuous force acts over one step only: dv = F / m * dt.
  rb->add_force({40, 0, 0});
  step();
  EXPECT_NEAR(rb->velocity().x, 40.0f / 4 * 0.02f, 1e-5f);
  step();
  EXPECT_NEAR(rb->velocity().x, 0.2f, 1e-5f) << "the force is used up";
  rb->add_force({0, 0, 8}, ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().z, 2.0f, 1e-5f) << "an impulse acts at once";
  rb->add_force({0, 0, 1}, ForceMode::VelocityChange);
  EXPECT_NEAR(rb->velocity().z, 3.0f, 1e-5f);
  // Drag per second: after one second the speed is exp(-drag) of what it was.
  rb->set_velocity({10, 0, 0});
  rb->drag = 0.5f;
  step(50);
  EXPECT_NEAR(rb->velocity().x, 10 * std::exp(-0.5f), 0.05f);
  // Gravity switched on at run time through the field.
  rb->drag = 0;
  rb->set_velocity({0, 0, 0});
  rb->use_gravity = true;
  step(50);
  EXPECT_NEAR(rb->velocity().y, -9.81f, 0.05f);
}

TEST_F(PhysicsScene, KinematicSwitchStopsAndReleases) {
  Object* o = make("Car", {0, 0, 0});
  auto* rb = o->add<Rigidbody>();
  rb->use_gravity = false;
  box(o, {1, 1, 1});
  step();
  rb->set_velocity({0, 0, 5});
  step(10);
  const float z = o->position().z;
  EXPECT_GT(z, 0.5f);
  rb->set_kinematic(true);
  step(10);
  EXPECT_EQ(o->position().z, z) << "a kinematic body stops dead";
  EXPECT_EQ(rb->velocity(), Vec3(0));
  // Kinematic bodies follow their object.
  rb->move_position({0, 0, 20});
  step();
  EXPECT_EQ(o->position().z, 20.0f);
  rb->is_kinematic = false;  // field write, as a scene event or the console would do
  step();
  rb->set_velocity({0, 0, 5});
  step(10);
  EXPECT_NEAR(o->position().z, 21.0f, 0.01f);
}

TEST_F(PhysicsScene, TeleportKeepsVelocity) {
  Object* o = make("Car", {0, 0, 0});
  auto* rb = o->add<Rigidbody>();
  rb->use_gravity = false;
  box(o, {1, 1, 1});
  step();
  rb->set_velocity({1, 0, 0});
  step();
  o->set_position(o->position() + Vec3(0, 20, 0));  // a lift zone
  step();
  EXPECT_NEAR(o->position().y, 20.0f, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
}

TEST_F(PhysicsScene, CentreOfMassAndChildColliders) {
  // The body's shape sits where its colliders are, whatever the centre of mass.
  Object* o = make("Car", {0, 1, 0});
  auto* rb = o->add<Rigidbody>();
  rb->center_of_mass = {0, -0.5f, 0};
  rb->is_kinematic = true;
  Object* roof = make("Roof", {0, 3, 0}, o);  // world position
  box(roof, {1, 1, 1});
  step();
  RaycastHit hit;
  ASSERT_TRUE(PhysicsWorld::of(engine).raycast({0, 10, 0}, {0, -1, 0}, 20, &hit));
  EXPECT_EQ(hit.object, roof);
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
}

TEST_F(PhysicsScene, ShapesFromFields) {
  // Mesh floor (two triangles), capsule and character capsule, each found by a ray.
  Object* floor = make("Floor", {0, 0, 0});
  auto* mesh = floor->add<MeshCollider>();
  mesh->set_mesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
  Object* pole = make("Pole", {5, 0, 0});
  auto* cap = pole->add<CapsuleCollider>();
  cap->radius = 0.5f;
  cap->height = 4;
  cap->center = {0, 2, 0};
  cap->refresh();
  Object* walker = make("Walker", {-5, 0, 0});
  auto* ch = walker->add<CharacterCollider>();
  ch->center = {0, 0.9f, 0};
  ch->refresh();
  auto& w = PhysicsWorld::of(engine);
  RaycastHit hit;
  ASSERT_TRUE(w.raycast({0, 5, 0}, {0, -1, 0}, 10, &hit));
  EXPECT_EQ(hit.object, floor);
  EXPECT_NEAR(hit.distance, 5, 1e-3f);
  ASSERT_TRUE(w.raycast({5, 10, 0}, {0, -1, 0}, 20, &hit));
  EXPECT_EQ(hit.object, pole);
  EXPECT_NEAR(hit.point.y, 4, 1e-3f);
  ASSERT_TRUE(w.raycast({-5, 10, 0}, {0, -1, 0}, 20, &hit));
  EXPECT_EQ(hit.object, walker);
  EXPECT_NEAR(hit.point.y, 1.8f, 1e-3f);
  // A disabled character capsule leaves the world, and comes back when enabled.
  ch->set_enabled(false);
  ASSERT_TRUE(w.raycast({-5, 10, 0}, {0, -1, 0}, 20, &hit));
  EXPECT_EQ(hit.object, floor);
  ch->set_enabled(true);
  ASSERT_TRUE(w.raycast({-5, 10, 0}, {0, -1, 0}, 20, &hit));
  EXPECT_EQ(hit.object, walker);
  // A ball dropped on the mesh rests on it.
  Object* ball = make("Ball", {0, 3, 0});
  ball->add<Rigidbody>();
  ball->add<SphereCollider>();
  step(150);
  EXPECT_NEAR(ball->position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsScene, BadShapesAreLeftOutWithoutCrashing) {
  struct Case {
    const char* name;
    std::vector<Vec3> verts;
    std::vector<int32_t> idx;
  };
  const std::vector<Case> cases = {
      {"empty", {}, {}},
      {"index past the end", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}},
      {"negative index", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, -1, 2}},
      {"not in threes", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}},
  };
  for (const auto& c : cases) {
    Object* o = make("Bad", {0, 0, 0});
    o->add<MeshCollider>()->set_mesh(c.verts, c.idx);
    EXPECT_FALSE(PhysicsWorld::of(engine).raycast({0, 5, 0}, {0, -1, 0}, 10, nullptr)) << c.name;
    engine.destroy_immediate(o);
  }
  Object* flat = make("Flat", {0, 0, 0});
  box(flat, {1, 0, 1});
  flat->add<SphereCollider>()->radius = -1;
  step();
  EXPECT_FALSE(PhysicsWorld::of(engine).raycast({0, 5, 0}, {0, -1, 0}, 10, nullptr));
}

}  // namespace
// Static colliders are skipped while nothing moved them; every way of moving one still
// reaches the physics world at the next step: its own transform, a parent's, a new parent,
// a scale, a rotation.
TEST_F(PhysicsScene, StaticCollidersFollowEveryMoveAndOnlyThose) {
  Object* yard = make("Yard", {0, 0, 0});
  Object* crate = make("Crate", {0, 0.5f, 0}, yard);
  box(crate, {1, 1, 1});
  Object* carrier = make("Carrier", {100, 0, 0});
  step();
  auto top_at = [&](float x, float z) {
    RaycastHit hit;
    const bool found = PhysicsWorld::of(engine).raycast({x, 10, z}, {0, -1, 0}, 20, &hit) && hit.object == crate;
    return found ? hit.point.y : -1.0f;
  };
  ASSERT_NEAR(top_at(0, 0), 1.0f, 1e-3f);
  struct Move {
    const char* what;
    std::function<void()> act;
    Vec3 probe;
    float top;
  };
  const Move moves[] = {
      {"its own position", [&] { crate->set_position({5, 0.5f, 0}); }, {5, 0, 0}, 1.0f},
      {"its parent's position", [&] { yard->set_local_position({0, 0, 7}); }, {5, 0, 7}, 1.0f},
      {"its parent's rotation", [&] { yard->set_local_euler_angles({0, 90, 0}); }, {0, 0, 2}, 1.0f},
      {"a new parent", [&] { crate->set_parent(carrier, false); }, {105, 0, 0}, 1.0f},
      {"the new parent's position", [&] { carrier->translate({0, 0, 10}); }, {105, 0, 10}, 1.0f},
  };
  for (const Move& m : moves) {
    m.act();
    step();
    EXPECT_NEAR(top_at(m.probe.x, m.probe.z), m.top, 1e-3f) << m.what;
  }
  // Moving something else leaves it where it is.
  yard->set_local_position({-50, 0, 0});
  step();
  EXPECT_NEAR(top_at(105, 10), 1.0f, 1e-3f);
}

}  // namespace zr::test

namespace zr::test {

// A city nests its colliders a few parents deep and never moves them; a move anywhere up
// the chain, or of a collider added later inside a branch that stood still, still reaches
// the physics world, and a branch beside it moving changes nothing.
TEST_F(PhysicsScene, NestedStaticCollidersFollowAMoveAtAnyDepth) {
  Object* city = make("City", {0, 0, 0});
  Object* blocks = make("Blocks", {0, 0, 0}, city);
  Object* block = make("Block", {0, 0, 0}, blocks);
  Object* mass = make("Mass", {0, 0.5f, 0}, block);
  box(mass, {1, 1, 1});
  Object* other = make("Other", {0, 0, 0}, blocks);
  step();
  auto hit_at = [&](float x, float z) {
    RaycastHit hit;
    return PhysicsWorld::of(engine).raycast({x, 10, z}, {0, -1, 0}, 20, &hit) ? hit.object : nullptr;
  };
  ASSERT_EQ(hit_at(0, 0), mass);
  struct Move {
    const char* what;
    std::function<void()> act;
    Vec3 probe;
  };
  const Move moves[] = {
      {"the root", [&] { city->set_position({10, 0, 0}); }, {10, 0, 0}},
      {"the middle", [&] { blocks->set_local_position({0, 0, 10}); }, {10, 0, 10}},
      {"the parent", [&] { block->set_local_position({5, 0, 0}); }, {15, 0, 10}},
      {"the root again, turned", [&] { city->set_euler_angles({0, 180, 0}); }, {5, 0, -10}},
      {"a branch beside it", [&] { other->set_local_position({3, 0, 3}); }, {5, 0, -10}},
  };
  for (const Move& m : moves) {
    m.act();
    step();
    EXPECT_EQ(hit_at(m.probe.x, m.probe.z), mass) << m.what;
  }
  // A collider made later under a still branch is where its object is.
  Object* late = make("Late", {40, 0.5f, 40}, block);
  box(late, {1, 1, 1});
  step();
  EXPECT_EQ(hit_at(40, 40), late);
  city->set_position({0, 0, 0});
  step();
  EXPECT_EQ(hit_at(40, 40), nullptr);
  EXPECT_EQ(hit_at(late->position().x, late->position().z), late);
}

}  // namespace zr::test

namespace zr::test {

// Only branches holding a collider are followed, so the physics world must keep knowing
// which branches those are: a copy made under a parent, a collider switched off and on,
// and a branch carried away from its old parent all still follow their parents' moves,
// while a spinning prop with no collider moves nothing.
TEST_F(PhysicsScene, CollidersFollowTheirParentsAfterTheTreeChanges) {
  Object* street = make("Street", {0, 0, 0});
  Object* shop = make("Shop", {0, 0, 0}, street);
  Object* sign = make("Sign", {0, 3, 0}, shop);
  Object* fan = make("Fan", {0, 4, 0}, shop);
  Object* crate = make("Crate", {0, 0.5f, 0}, sign);
  box(crate, {1, 1, 1});
  Object* yard = make("Yard", {-100, 0, 0});
  step();
  auto hit_at = [&](float x, float z) {
    RaycastHit hit;
    return PhysicsWorld::of(engine).raycast({x, 10, z}, {0, -1, 0}, 20, &hit) ? hit.object : nullptr;
  };
  Object* copy = engine.instantiate(*crate, shop);
  copy->set_local_position({20, 0.5f, 0});
  step();
  ASSERT_EQ(hit_at(20, 0), copy);
  struct Change {
    const char* what;
    std::function<void()> act;
    Object* expect;
    Vec3 probe;
  };
  const Change changes[] = {
      {"the fan spins", [&] { fan->rotate({0, 30, 0}); }, crate, {0, 0, 0}},
      {"the copy's parent moves", [&] { shop->set_local_position({0, 0, 5}); }, copy, {20, 0, 5}},
      {"the collider is switched off and on",
       [&] {
         crate->get<BoxCollider>()->set_enabled(false);
         step();
         crate->get<BoxCollider>()->set_enabled(true);
         step();
         street->set_position({1, 0, 0});
       },
       crate, {1, 0, 5}},
      {"the sign is carried to the yard",
       [&] {
         sign->set_parent(yard, false);
         step();
         yard->set_position({-90, 0, 0});
       },
       crate, {-90, 0, 0}},
      {"the shop moves without the sign", [&] { shop->set_local_position({0, 0, 30}); }, copy, {21, 0, 30}},
  };
  for (const Change& c : changes) {
    c.act();
    step();
    EXPECT_EQ(hit_at(c.probe.x, c.probe.z), c.expect) << c.what;
  }
}

}  // namespace zr::test
