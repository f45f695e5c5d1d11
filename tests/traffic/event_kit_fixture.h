#pragma once
// Scenes for the event kit: a tally whose "Hit" operation counts the events that reach it,
// and an engine stepping 50 frames a second (one physics step each).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register.h"
#include "platform/scene/scene_file.h"
#include "traffic/register.h"
#include "tests/support/scene_driver.h"

namespace zorvo::test {

struct Tally : zr::Component {
  ZR_COMPONENT(Tally);
  std::map<int32_t, int> hits;
  void Hit(int32_t which) { ++hits[which]; }
  static void describe(zr::ClassBuilder<Tally>& c) { c.op("Hit", &Tally::Hit); }
};

class EventKitTest : public zr::test::SceneDriver {
 protected:
  EventKitTest() : SceneDriver(0.02) {}
  void SetUp() override {
    zr::register_physics_components();
    register_traffic_components();
    zr::Registry::global().add<Tally>();
    zr::PhysicsWorld::of(engine);
  }
  void load(const std::string& text) {
    std::string error;
    ASSERT_TRUE(zr::load_scene_text(engine, "scenes/fixture.json", text, &error)) << error;
  }
  zr::Object* obj(const std::string& path) { return at(path); }
  Tally& tally() { return *obj("Tally")->get<Tally>(); }
  int hits(int32_t which) { return tally().hits[which]; }
};

// An event list entry that calls Tally.Hit(which).
inline std::string hit(int which) {
  return R"({"target": "Tally", "component": "Tally", "op": "Hit", "arg": )" + std::to_string(which) + "}";
}

}  // namespace zorvo::test
