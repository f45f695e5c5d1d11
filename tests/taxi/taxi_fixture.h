/*
 * Builds a playable level from JSON text and gives the taxi tests short ways to drive and inspect
 * it. SetUp() registers the game's components, load() turns the text into the running scene, and a
 * test then moves the vehicle, steps frames and looks at the result. In the text a reference
 * starting with @ names a template or a part of one, while a plain path names an object of the
 * scene. The helpers look objects up afresh on each call and hold no pointers, so they stay usable
 * after another load().
 */
#pragma once
// A small career level with real physics: a rickshaw template carrying the taxi handler,
// pick-up and drop-off zone templates, two fares with real passenger controllers, the
// panels, the driving controls with their pedals, and a few tagged trigger objects.
// Frames are 0.02 s, so at time scale 1 every frame is exactly one physics step.
#include <string>

#include <gtest/gtest.h>

#include "game/register.h"
#include "gameplay/Taxi_Handler.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/Zorvo_GamePannels.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_file.h"
#include "platform/core/log.h"
#include "platform/store/settings.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tests/support/scene_driver.h"

namespace zorvo::test {

// Places: the rickshaw spawns at the origin; each fare has its own pick-up and drop-off.
inline const char* kCareerLevel = R"({
  "templates": [
    {"name": "Rickshaw", "tag": "Player", "components": [
       {"type": "Rigidbody", "fields": {"mass": 800, "use_gravity": false}},
       {"type": "BoxCollider", "fields": {"size": [1.4, 1.6, 2.6]}},
       {"type": "Taxi_Handler", "fields": {
         "SitPoint": "@Rickshaw/Seat", "Cut_Scene": "@Rickshaw/Finale", "Coins_Collestion": "@Rickshaw/Coins",
         "Driver": "@Rickshaw/Driver", "arrow": "@Rickshaw/Arrow",
         "Dummy_Passengers": ["@Rickshaw/Dummy0", "@Rickshaw/Dummy1"], "once": true}}],
     "children": [
       {"name": "StuntBody", "active": false, "components": [
          {"type": "Animator", "enabled": false, "fields": {"controller": "animators/stunt_flip.json"}}]},
       {"name": "Body"},
       {"name": "Seat", "position": [0, 0.5, -0.5], "children": [
          {"name": "Figure", "components": [{"type": "ModelRenderer"}]}]},
       {"name": "Driver"},
       {"name": "Arrow"},
       {"name": "Finale", "active": false},
       {"name": "Coins"},
       {"name": "Dummy0", "active": false},
       {"name": "Dummy1", "active": false}]},
    {"name": "PickZone", "tag": "PickPoint", "components": [
       {"type": "BoxCollider", "fields": {"is_trigger": true, "size": [4, 3, 6]}}]},
    {"name": "DropZone", "tag": "DropPoint", "components": [
       {"type": "BoxCollider", "fields": {"is_trigger": true, "size": [4, 3, 6]}}]}
  ],
  "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
       {"name": "Gauge", "components": [{"type": "RectTransform"}, {"type": "Image", "enabled": false, "fields": {"fill_amount": 0}}]},
       {"name": "FuelGauge", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"fill_amount": 1}}]},
       {"name": "Fade", "active": false},
       {"name": "Complete", "active": false},
       {"name": "Fail", "active": false},
       {"name": "Pause", "active": false},
       {"name": "FuelNotice", "active": false},
       {"name": "LowFuel", "active": false}]},
    {"name": "Panels", "components": [{"type": "Zorvo_GamePannels", "fields": {
       "ParkingImage": "Canvas/Gauge", "FaidInPannel": "Canvas/Fade", "Complete_Pannel": "Canvas/Complete",
       "Fail_Pannel": "Canvas/Fail", "Pause_Pannel": "Canvas/Pause"}}]},
    {"name": "Controls", "components": [{"type": "Animator", "fields": {"controller": "animators/driving_controls.json"}}],
     "children": [
       {"name": "Gas", "components": [{"type": "PedalButton", "fields": {"fuelimage": "Canvas/FuelGauge"}}]},
       {"name": "Brake", "components": [{"type": "PedalButton", "fields": {"fuelimage": "Canvas/FuelGauge"}}]}]},
    {"name": "Places", "children": [
       {"name": "Spawn0", "position": [0, 0, 0]},
       {"name": "Spawn1", "position": [0, 0, 0]},
       {"name": "Wait0", "position": [26, 0, 0]},
       {"name": "Wait1", "position": [-26, 0, 0]},
       {"name": "Pick0", "position": [30, 0, 0]},
       {"name": "Drop0", "position": [60, 0, 0], "rotation": [0, 90, 0]},
       {"name": "Pick1", "position": [-30, 0, 0]},
       {"name": "Drop1", "position": [-60, 0, 0]}]},
    {"name": "P0", "active": false, "components": [
       {"type": "Animator", "fields": {"controller": "animators/passenger.json"}},
       {"type": "CharacterCollider", "enabled": false},
       {"type": "PassangerController", "fields": {"lookradius": 10, "Moveradius": 10}}]},
    {"name": "P1", "active": false, "components": [
       {"type": "Animator", "fields": {"controller": "animators/passenger.json"}},
       {"type": "CharacterCollider", "enabled": false},
       {"type": "PassangerController", "fields": {"lookradius": 10, "Moveradius": 10}}]},
    {"name": "Manager", "components": [{"type": "Zorvo_GameManager", "fields": {
       "Vehicles": ["@Rickshaw"], "PickCollider": "@PickZone", "DropCollider": "@DropZone",
       "VehicleControls": "Controls", "gas": "Controls/Gas", "brake": "Controls/Brake",
       "feulpanel": "Canvas/FuelNotice", "lowfuel": "Canvas/LowFuel",
       "_levelHandler": [{"Name": "two fares",
         "vehicleSpawnPoints": ["Places/Spawn0", "Places/Spawn1"],
         "PassangersSpawnPoint": ["Places/Wait0", "Places/Wait1"],
         "Passangers": ["P0", "P1"],
         "PickPoint": ["Places/Pick0", "Places/Pick1"],
         "DropPoint": ["Places/Drop0", "Places/Drop1"],
         "Timer": 900,
         "LevelDescription": ["pick 0", "pick 1"], "DropDescription": ["drop 0", "drop 1"]}],
       "_freeModeLevelHandlers": [
         {"Name": "ring 0", "VehicleSpawnPoint": "Places/Spawn0", "PassangerSpawnPoint": "Places/Wait0",
          "PickPoint": "Places/Pick0", "DropPoint": "Places/Drop0", "Passanger": "F0", "Time": 900},
         {"Name": "ring 1", "VehicleSpawnPoint": "Places/Spawn1", "PassangerSpawnPoint": "Places/Wait1",
          "PickPoint": "Places/Pick1", "DropPoint": "Places/Drop1", "Passanger": "F1", "Time": 900}]}}]},
    {"name": "F0", "active": false, "components": [
       {"type": "Animator", "fields": {"controller": "animators/passenger.json"}},
       {"type": "PassangerController", "fields": {"lookradius": 10, "Moveradius": 10}}]},
    {"name": "F1", "active": false, "components": [
       {"type": "Animator", "fields": {"controller": "animators/passenger.json"}},
       {"type": "PassangerController", "fields": {"lookradius": 10, "Moveradius": 10}}]},
    {"name": "Tagged", "children": [
       {"name": "Fuel", "tag": "Fuel", "position": [0, 0, 40], "components": [{"type": "BoxCollider", "fields": {"is_trigger": true, "size": [3, 3, 3]}}]},
       {"name": "Finish", "tag": "Finish", "position": [0, 0, 60], "components": [{"type": "BoxCollider", "fields": {"is_trigger": true, "size": [3, 3, 3]}}],
        "children": [{"name": "Flag", "active": false}, {"name": "Crowd", "active": false}, {"name": "Other", "active": false}]},
       {"name": "Fail", "tag": "level_failed", "position": [0, 0, 80], "components": [{"type": "BoxCollider", "fields": {"is_trigger": true, "size": [3, 3, 3]}}]},
       {"name": "Ramp", "position": [0, 0, 100], "components": [{"type": "Animator", "enabled": false, "fields": {"controller": "animators/ramp.json"}}],
        "children": [{"name": "Pad", "tag": "rampanim", "components": [{"type": "BoxCollider", "fields": {"is_trigger": true, "size": [3, 3, 3]}}]}]},
       {"name": "Cube", "tag": "cube", "position": [0, 0, 120], "components": [{"type": "BoxCollider", "fields": {"is_trigger": true, "size": [3, 3, 3]}}]},
       {"name": "Magnet", "tag": "Magnet", "position": [0, 0, 140], "components": [{"type": "BoxCollider", "fields": {"is_trigger": true, "size": [3, 3, 3]}}]},
       {"name": "Magnet2", "tag": "Magnet", "position": [0, 0, 160], "components": [{"type": "BoxCollider", "fields": {"is_trigger": true, "size": [3, 3, 3]}}]},
       {"name": "Hurdle", "tag": "hurdle", "position": [0, 0, -40], "components": [{"type": "BoxCollider", "fields": {"size": [4, 2, 1]}}]}]}
  ]
})";

// Load a scene before using the helpers that reach into the level. In kCareerLevel each fare waits
// 4 units short of its pick-up point (26 against 30), well inside the passenger's radii of 10, and
// is dropped 30 units further on. The second fare mirrors the first on the negative x side, so the
// two do not overlap.
class TaxiScene : public zr::test::SceneDriver {
 public:
  // Replaces the driver's default of 1/60 s. At 0.02 s, seconds(2) runs 100 frames.
  TaxiScene() : SceneDriver(0.02) {}
  void SetUp() override {
    // Has to come before load(), whose text names component types such as Taxi_Handler that the
    // game registers here.
    register_game_components();
    // The returned world is not used here; load() asks for it again after the commit.
    zr::PhysicsWorld::of(engine);
  }

  // The running scene goes first and the fixture is built after: the engine's load drops
  // the templates a file has just built together with the old scene's (see the report).
  void load(const char* text) {
    engine.unload_scene();
    auto job = zr::scene_from_text("scenes/taxi_fixture.json", text);
    // The work is done inside the condition: step() is called until it returns true. failed() is
    // asked first on each round, so a broken text ends the loop instead of being stepped forever.
    while (!job->failed() && !job->step(engine)) {
    }
    // Returns from load() only. The test body goes on unless it checks HasFatalFailure() or wraps
    // the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_FALSE(job->failed()) << job->error();
    job->commit(engine);
    // Runs after the commit, when the new objects are in the engine, and before the first frame,
    // so that frame already steps the new scene.
    zr::PhysicsWorld::of(engine).scene_loaded();
    frame();  // starts run, the pick-up zone's delayed copy is made
    // Two frames have passed when load() returns, 0.04 s at time scale 1, so measure from a
    // scaled_now() reading and not from zero.
    frame();
  }

  // Frames are real time: at time scale 0 they still run, but scaled_now() stands still.
  void frame(int n = 1) { frames(n); }
  // The scaled seconds until the condition held, or -1 when it did not within the limit.
  template <class F>
  double until(F&& cond, double limit_seconds) {
    // The condition is checked before each frame, so one that already holds gives 0, and one that
    // comes true after 100 frames at time scale 1 gives 2.0. The limit counts scaled time, so a
    // wait that may outlast a frozen clock belongs in run_until(), which counts frames. Waiting
    // for the freeze itself works, because the check comes before the next step.
    return seconds_until(cond, limit_seconds);
  }
  double scaled_now() const { return now(); }

  // Hides the driver's at(), which fails the test on a missing object. This one just returns null,
  // so a test can assert either way, but must check before using the result.
  zr::Object* at(const char* path) const { return engine.find_path(path); }
  // In kCareerLevel the tag Player stands on the Rickshaw template and on none of the scene's
  // objects.
  zr::Object* vehicle() const { return engine.find_with_tag("Player"); }
  // Null when there is no vehicle, so it can be asked at any moment.
  Taxi_Handler* taxi() const { return vehicle() ? vehicle()->get<Taxi_Handler>() : nullptr; }
  Zorvo_GameManager* manager() const { return Zorvo_GameManager::Instance(); }
  // Needs the Canvas/Gauge path of kCareerLevel, the same image the panels hold as ParkingImage.
  // It starts disabled with a fill of 0.
  zr::Image* gauge() const { return at("Canvas/Gauge")->get<zr::Image>(); }
  // Unlike the driver's shown(), which answers false for a missing object, this needs the path to
  // exist.
  bool shown(const char* path) const { return at(path)->active(); }
  bool kinematic() const { return vehicle()->get<zr::Rigidbody>()->is_kinematic; }
  // Puts the vehicle at a point (it is held in place: no gravity, no velocity).
  void put_vehicle(zr::Vec3 p) {
    auto* rb = vehicle()->get<zr::Rigidbody>();
    // Without this the body would carry its old speed into the next physics step and drift off the
    // point. Only the position is set afterwards, so the heading stays. No frame runs here: step
    // at least one before expecting a zone to react.
    rb->set_velocity({0, 0, 0});
    vehicle()->set_position(p);
  }
  // The path must exist. Places/Pick0 puts the vehicle at x 30, where its 1.4 wide box covers 29.3
  // to 30.7, inside a 4 wide zone centred there (28 to 32).
  void put_vehicle_at(const char* path) { put_vehicle(at(path)->position()); }
  // Null when no zone carries the tag, which is how a test sees that a pick-up is over. Two
  // objects of kCareerLevel share the tag Magnet, so reach a particular one with at() instead.
  zr::Object* zone_with_tag(const char* tag) const { return engine.find_with_tag(tag); }
};

}  // namespace zorvo::test
