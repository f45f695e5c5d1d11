#pragma once
// A small walkable scene on the engine: a 30 m floor, optionally a wall, and the system.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_walkable.h"
#include "platform/nav/navigation.h"
#include "platform/nav/register.h"

namespace zr {

class NavSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_nav_components();
    nav = engine.add_system(std::make_unique<Navigation>(engine));
    Object* floor = engine.create_object("Floor");
    floor->add<NavWalkable>()->size = Vec3(30, 0, 30);
  }
  // A wall along x = 0 from z = -15 to z = 10: the way round is through 10 < z < 15.
  void add_wall() {
    Object* wall = engine.create_object("Wall");
    wall->set_position(Vec3(0, 1.5f, -2.5f));
    auto* w = wall->add<NavWalkable>();
    w->size = Vec3(1, 3, 25);
    w->obstacle = true;
  }
  NavAgent* add_agent(Vec3 at, const char* name = "Agent") {
    Object* o = engine.create_object(name);
    o->set_position(at);
    return o->add<NavAgent>();
  }
  void bake() { ASSERT_TRUE(nav->rebuild()) << nav->last_error(); }
  void run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) engine.frame_seconds(1.0 / 60);
  }
  // Runs frames until done() or the time is up; returns the seconds run.
  template <class F>
  double run_until(F done, double max_seconds) {
    double t = 0;
    while (t < max_seconds && !done()) {
      engine.frame_seconds(1.0 / 60);
      t += 1.0 / 60;
    }
    return t;
  }

  Engine engine;
  Navigation* nav = nullptr;
};

inline float flat_distance(Vec3 a, Vec3 b) { return glm::distance(Vec2(a.x, a.z), Vec2(b.x, b.z)); }

}  // namespace zr
