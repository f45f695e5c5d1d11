#pragma once
// Small scenes for the physics tests: an engine stepping one physics step per frame and a
// component that writes every contact it hears into a shared log.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace zr::test {

class ContactLog final : public Component {
 public:
  ZR_COMPONENT(ContactLog);
  std::vector<std::string>* log = nullptr;
  void on_trigger_enter(Collider& o) override { put("Tenter", o); }
  void on_trigger_stay(Collider& o) override { put("Tstay", o); }
  void on_trigger_exit(Collider& o) override { put("Texit", o); }
  void on_collision_enter(const Collision& c) override {
    put("Center", *c.collider);
    last = c;
  }
  void on_collision_exit(const Collision& c) override { put("Cexit", *c.collider); }
  Collision last;

 private:
  void put(const char* what, Collider& o) { log->push_back(object().name() + " " + what + " " + o.object().name()); }
};

class PhysicsScene : public ::testing::Test {
 protected:
  void SetUp() override { register_physics_components(); }
  // One frame of 0.02 s: exactly one physics step at time scale 1.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.frame_seconds(0.02);
  }
  Object* make(const std::string& name, Vec3 pos, Object* parent = nullptr) {
    Object* o = engine.create_object(name, parent);
    o->set_position(pos);
    return o;
  }
  BoxCollider* box(Object* o, Vec3 size, bool trigger = false) {
    auto* b = o->add<BoxCollider>();
    b->size = size;
    b->is_trigger = trigger;
    b->refresh();
    return b;
  }
  ContactLog* listen(Object* o) {
    auto* l = o->add<ContactLog>();
    l->log = &log;
    return l;
  }
  std::string take_log() {
    std::string s;
    for (const auto& l : log) s += l + "; ";
    log.clear();
    return s;
  }

  // The log outlives the engine: tearing the scene down ends contacts, which are logged.
  std::vector<std::string> log;
  Engine engine;
};

}  // namespace zr::test
