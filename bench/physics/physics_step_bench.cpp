// One physics step of a city-sized scene: the player's vehicle driving on the ground among
// 2,000 static boxes and 200 trigger zones; and the step as a nested static city grows.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/vehicle/driving_controls.h"
#include "platform/vehicle/register.h"
#include "platform/vehicle/vehicle_controller.h"

namespace {

using namespace zr;

class HeldButton final : public Component, public DrivingButton {
 public:
  ZR_COMPONENT(HeldButton);
  float value = 0;
  float input() const override { return value; }
};

struct City {
  City() {
    register_physics_components();
    register_vehicle_components();
    Object* ground = engine.create_object("Ground");
    ground->set_position({0, -0.5f, 0});
    ground->add<BoxCollider>()->size = {2000, 1, 2000};
    // Buildings on a 45 x 45 grid of blocks 20 m apart; the vehicle drives down a street.
    int placed = 0;
    for (int i = 0; i < 45 && placed < 2000; ++i)
      for (int j = 0; j < 45 && placed < 2000; ++j, ++placed) {
        Object* b = engine.create_object("Block");
        b->set_position({-450 + i * 20.0f + 10, 4, -450 + j * 20.0f + 10});
        b->add<BoxCollider>()->size = {12, 8, 12};
      }
    for (int k = 0; k < 200; ++k) {
      Object* t = engine.create_object("Zone");
      t->set_position({(k % 20) * 20.0f - 200, 1, (k / 20) * 20.0f - 100});
      auto* c = t->add<BoxCollider>();
      c->size = {4, 2, 4};
      c->is_trigger = true;
    }
    car = engine.create_object("Car");
    car->set_position({0, 0.8f, -120});
    car->add<Rigidbody>();
    auto* chassis = car->add<BoxCollider>();
    chassis->size = {1.3f, 0.7f, 2.6f};
    chassis->center = {0, 0.1f, 0};
    auto* vc = car->add<VehicleController>();
    auto wheel = [&](Vec3 p) {
      Object* w = engine.create_object("Wheel", car);
      w->set_local_position(p);
      return Handle<Object>(w);
    };
    vc->front_left = wheel({0, -0.5f, 1.1f});
    vc->rear_left = wheel({-0.6f, -0.5f, -0.9f});
    vc->rear_right = wheel({0.6f, -0.5f, -0.9f});
    Object* ui = engine.create_object("Controls");
    auto* controls = ui->add<DrivingControls>();
    Object* gas = engine.create_object("Gas", ui);
    gas->add<HeldButton>()->value = 0.6f;
    controls->gas = Handle<Object>(gas);
    for (int i = 0; i < 60; ++i) engine.frame_seconds(0.02);
  }
  // The vehicle drives down its street; past the end it is put back at the start (speed kept).
  void keep_in_town() {
    if (car->position().z > 300) car->set_position({0, car->position().y, -120});
  }
  Engine engine;
  Object* car = nullptr;
};

// One engine frame of 0.02 s: the vehicle's per-step call and one physics step (plus the
// frame's small fixed costs).
void BM_FrameWithOnePhysicsStep(benchmark::State& state) {
  City city;
  for (auto _ : state) {
    city.engine.frame_seconds(0.02);
    city.keep_in_town();
  }
  state.counters["colliders"] = static_cast<double>(PhysicsWorld::of(city.engine).collider_count());
}
BENCHMARK(BM_FrameWithOnePhysicsStep)->Unit(benchmark::kMicrosecond);

// The physics step alone.
void BM_PhysicsStep(benchmark::State& state) {
  City city;
  auto& world = PhysicsWorld::of(city.engine);
  for (auto _ : state) {
    world.physics_step(0.02f);
    city.keep_in_town();
  }
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// The physics step as the static city grows: boxes three parents deep, as the generated
// city nests them (City/Blocks/Block/Mass), with one ball rolling on the ground. What does
// not move costs us no matrix work per step; what is left growing with the count is a
// stamp check per collider and Bullet's own passes over every collision object.
void BM_PhysicsStepNestedStatics(benchmark::State& state) {
  register_physics_components();
  Engine engine;
  Object* ground = engine.create_object("Ground");
  ground->set_position({0, -0.5f, 0});
  ground->add<BoxCollider>()->size = {4000, 1, 4000};
  Object* city = engine.create_object("City");
  Object* blocks = engine.create_object("Blocks", city);
  const int count = static_cast<int>(state.range(0));
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  for (int k = 0; k < count; ++k) {
    Object* block = engine.create_object("Block", blocks);
    block->set_local_position({(k % side) * 20.0f - side * 10.0f, 0, (k / side) * 20.0f - side * 10.0f + 30});
    Object* mass = engine.create_object("Mass", block);
    mass->set_local_position({0, 4, 0});
    mass->add<BoxCollider>()->size = {12, 8, 12};
  }
  Object* ball = engine.create_object("Ball");
  ball->set_position({0, 0.5f, -side * 10.0f - 20});
  ball->add<Rigidbody>()->drag = 0;
  ball->add<SphereCollider>();
  auto& world = PhysicsWorld::of(engine);
  for (int i = 0; i < 10; ++i) world.physics_step(0.02f);
  ball->get<Rigidbody>()->set_velocity({3, 0, 0});
  for (auto _ : state) world.physics_step(0.02f);
  state.counters["statics"] = count;
}
BENCHMARK(BM_PhysicsStepNestedStatics)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
