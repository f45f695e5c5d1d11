// The game's own gameplay scene: what the passengers, the rickshaw's seat and the
// door-side trip need from it.
#include <cmath>

#include "gameplay/Taxi_Handler.h"
#include "gameplay/MovePosition.h"
#include "gameplay/Zorvo_GameManager.h"
#include "passengers/PassangerController.h"
#include "passengers/startrun.h"
#include "presentation/LookAtRickshaw.h"
#include "platform/nav/nav_mesh.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/model_renderer.h"
#include "tests/passengers/passenger_fixture.h"

namespace zorvo::test {
namespace {

using GameScene = GameTest;

TEST_F(GameScene, RickshawCarriesSeatDummiesDoorsAndMarker) {
  load_game(0, 0);
  zr::Object* vehicle = engine.find_with_tag("Player");
  ASSERT_NE(vehicle, nullptr);
  auto* taxi = vehicle->get<Taxi_Handler>();
  ASSERT_NE(taxi, nullptr);
  ASSERT_NE(taxi->SitPoint.get(), nullptr);
  EXPECT_EQ(taxi->SitPoint->parent(), vehicle);
  ASSERT_EQ(taxi->Dummy_Passengers.size(), 2u);
  for (const auto& d : taxi->Dummy_Passengers) {
    ASSERT_NE(d.get(), nullptr);
    EXPECT_EQ(d->parent(), vehicle) << "dummies ride in the copy";
    EXPECT_FALSE(d->active_self());
  }
  EXPECT_EQ(engine.find<MovePosition>()->object().parent(), nullptr);
  EXPECT_EQ(&engine.find<MovePosition>()->object(), vehicle);
  for (const char* door : {"LeftDoor", "RightDoor"}) {
    zr::Object* d = engine.find_with_tag(door);
    ASSERT_NE(d, nullptr) << door;
    EXPECT_EQ(d->parent(), vehicle);
    ASSERT_NE(d->get<zr::Rigidbody>(), nullptr) << "a body of its own keeps its contacts off the taxi handler";
  }
}

// Every waiting place of the level records lies on the baked pavement, and every pick-up
// and drop-off zone (on the kerb-side lane) within a step of the strip walkers use to reach
// a rickshaw at the kerb.
TEST_F(GameScene, PavementNavmeshReachesEveryFarePlace) {
  load_game(0, 0);
  const zr::NavMesh* mesh = nav->nav_mesh();
  ASSERT_NE(mesh, nullptr) << nav->last_error();
  // Every fare of every level record.
  std::vector<std::string> waits, zones;
  const auto* m = Zorvo_GameManager::Instance();
  ASSERT_NE(m, nullptr);
  for (const LevelHandler& r : m->_levelHandler) {
    for (const auto& w : r.PassangersSpawnPoint) waits.push_back(w->path());
    for (const auto& z : r.PickPoint) zones.push_back(z->path());
    for (const auto& z : r.DropPoint) zones.push_back(z->path());
  }
  for (const FreeModeLevelHandler& r : m->_freeModeLevelHandlers) {
    waits.push_back(r.PassangerSpawnPoint->path());
    zones.push_back(r.PickPoint->path());
    zones.push_back(r.DropPoint->path());
  }
  ASSERT_GE(waits.size(), 10u + 8u);
  auto check = [&](const std::string& place, float reach) {
    zr::Object* o = at(place);
    ASSERT_NE(o, nullptr) << place;
    const auto on_mesh = mesh->nearest_point(o->position(), zr::Vec3(1.5f, 2, 1.5f));
    ASSERT_TRUE(on_mesh.has_value()) << place;
    const zr::Vec3 d = on_mesh->position - o->position();
    EXPECT_LT(std::hypot(d.x, d.z), reach) << place;
    EXPECT_LT(std::fabs(d.y), 0.25f) << place << ": the mesh keeps to the ground within a voxel";
  };
  for (const std::string& w : waits) check(w, 0.1f);
  for (const std::string& z : zones) check(z, 1.0f);
}

// The first career fare, with the rickshaw put into each zone by hand: the passenger walks
// over the pavement into the rickshaw, sits, rides and gets off.
TEST_F(GameScene, FirstCareerFareBoardsAndRides) {
  load_game(0, 0);
  zr::Handle<zr::Object> vehicle = engine.find_with_tag("Player");
  zr::Handle<zr::Object> passenger = at("Passengers/L0_P0");
  ASSERT_TRUE(vehicle && passenger);
  ASSERT_TRUE(passenger->active_self());
  auto* pc = passenger->get<PassangerController>();
  auto* anim = passenger->get<zr::Animator>();
  auto* fade = at("Canvas/FaidInPannel");

  vehicle->set_position(at("Places/L0/Pick0")->position() + zr::Vec3(0, 0.3f, 0));
  ASSERT_TRUE(run_until([&] { return fade->active_self(); }, 5.0)) << "never parked";
  const double t0 = now();
  ASSERT_TRUE(run_until([&] { return anim->get_bool("SitCar"); }, 3.4)) << "did not reach the seat";
  EXPECT_LT(now() - t0, 3.5);
  EXPECT_TRUE(anim->get_bool("SitCar"));
  run_to(t0 + 6.1);
  EXPECT_EQ(passenger->parent(), vehicle->get<Taxi_Handler>()->SitPoint.get());
  EXPECT_TRUE(zr::log().has_line("taxi1"));
  EXPECT_TRUE(vehicle->find("DummyPassenger0")->active_self()) << "level 0 shows its dummy rider";
  // The dummy takes the seat in place of the real figure: one rider, not two side by side.
  EXPECT_FALSE(passenger->get<zr::ModelRenderer>()->enabled()) << "the boarded figure still drawn beside the dummy";
  EXPECT_NE(engine.find_with_tag("DropPoint"), nullptr);
  // Riding: still hailing distance, but no second hail.
  EXPECT_TRUE(anim->get_bool("HandCall"));
  EXPECT_FALSE(pc->hail_armed());
}

// Stunt level 5 wakes the trip with its course, before the stunt intro brings the
// rickshaw: the waiting figure still finds the rickshaw once it is there and watches it.
TEST_F(GameScene, TripPassengerWatchesARickshawThatArrivesLater) {
  zr::settings().write_int("CurrentLevel2", 5);
  load_game(2, 0);
  seconds(0.2);
  zr::Handle<zr::Object> walker = at("Trip/TripPassenger");
  ASSERT_TRUE(walker && walker->active());
  ASSERT_EQ(engine.find_with_tag("Player"), nullptr) << "the intro comes first";
  ASSERT_TRUE(run_until([&] { return engine.find_with_tag("Player") != nullptr; }, 30)) << "no rickshaw after the intro";
  seconds(0.2);
  zr::Object* vehicle = engine.find_with_tag("Player");
  EXPECT_EQ(walker->get<LookAtRickshaw>()->target.get(), vehicle);
  EXPECT_LT(zr::angle_degrees(walker->forward(), vehicle->position() - walker->position()), 1.0f) << "watches the rickshaw";
}

// The scene-laid trip: stopping at the pick-up marker sends the door-side passenger
// running to the rickshaw's near door; half a second after climbing in the rickshaw is free.
TEST_F(GameScene, TripPassengerBoardsThroughTheNearDoor) {
  load_game(0, 0);
  at("Trip")->set_active(true);  // as the stunt course that uses it wakes it
  seconds(0.2);
  zr::Handle<zr::Object> vehicle = engine.find_with_tag("Player");
  zr::Handle<zr::Object> walker = at("Trip/TripPassenger");
  ASSERT_TRUE(vehicle && walker);
  EXPECT_EQ(walker->get<LookAtRickshaw>()->target.get(), vehicle.get());
  EXPECT_LT(zr::angle_degrees(walker->forward(), vehicle->position() - walker->position()), 1.0f) << "watches the rickshaw";

  // Along the road, heading east, into the marker.
  vehicle->set_rotation(zr::euler_degrees(zr::Vec3(0, 90, 0)));
  vehicle->set_position(zr::Vec3(98, 0.3f, -119));
  ASSERT_TRUE(run_until([&] { return walker->get<startrun>()->enabled(); }, 2.0)) << "the marker never caught the rickshaw";
  EXPECT_TRUE(vehicle->get<zr::Rigidbody>()->is_kinematic);
  EXPECT_FALSE(walker->get<LookAtRickshaw>()->enabled());
  auto* anim = walker->get<zr::Animator>();
  // Seen after every frame, the walker is in its walk from its first step to the door.
  int walking_frames = 0;
  ASSERT_TRUE(run_until(
      [&] {
        if (!startrun::walking) return true;
        if (anim->current_state() == "Walk") ++walking_frames;
        else if (walking_frames > 0) ADD_FAILURE() << "in " << anim->current_state() << " while walking";
        return false;
      },
      4.0))
      << "never reached a door";
  EXPECT_GT(walking_frames, 10);
  EXPECT_EQ(anim->current_state(), "EnterRickshawL") << "the near door";
  EXPECT_EQ(walker->parent(), vehicle.get());
  const double contact = now();
  run_to(contact + 0.55);
  EXPECT_FALSE(walker->active_self());
  EXPECT_TRUE(at("Canvas/PassengerInfo")->active_self());
  EXPECT_FALSE(vehicle->get<zr::Rigidbody>()->is_kinematic);
  EXPECT_TRUE(at("Trip/TripDestination")->active_self());
}

}  // namespace
}  // namespace zorvo::test
