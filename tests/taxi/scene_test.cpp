// The gameplay scene file: its rickshaws carry the taxi handler and what it needs, the
// first fare's gauge fills in the real scene, and the scene-laid trip plays to its end.
#include "tests/taxi/taxi_fixture.h"
#include "world/DestinationPoint.h"
#include "world/ParkingTrigger.h"

namespace zorvo::test {
namespace {

class GameScene : public TaxiScene {
 public:
  void load_game() {
    zr::use_scene_files(engine);
    std::string error;
    ASSERT_TRUE(engine.load_scene_now("Zorvo_Lastscene", &error)) << error;
    frame(3);
  }
};

TEST_F(GameScene, VehicleTemplatesCarryTheTaxiHandler) {
  load_game();
  auto* gm = manager();
  ASSERT_NE(gm, nullptr);
  ASSERT_FALSE(gm->Vehicles.empty());
  for (const auto& tpl : gm->Vehicles) {
    zr::Object* v = tpl.get();
    ASSERT_NE(v, nullptr);
    SCOPED_TRACE(v->name());
    auto* t = v->get<Taxi_Handler>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->hit_counter, 3);
    for (auto* ref : {&t->SitPoint, &t->Cut_Scene, &t->Coins_Collestion, &t->Driver, &t->arrow}) {
      ASSERT_NE(ref->get(), nullptr);
      EXPECT_EQ(ref->get()->parent(), v) << ref->get()->name() << " belongs to this vehicle";
    }
    EXPECT_FALSE(t->Cut_Scene->active_self()) << "the finish sequence waits for the finish";
    // The cube stunt swaps the first two children: a hidden rig with its own animator, and
    // the body that is shown while driving.
    zr::Object* rig = v->child(0);
    zr::Object* body = v->child(1);
    ASSERT_TRUE(rig && body);
    EXPECT_FALSE(rig->active_self());
    ASSERT_NE(rig->get<zr::Animator>(), nullptr);
    EXPECT_FALSE(rig->get<zr::Animator>()->enabled());
    EXPECT_TRUE(body->active_self());
  }
}

TEST_F(GameScene, FirstFareGaugeFillsInTwoSeconds) {
  load_game();
  Taxi_Handler* t = Taxi_Handler::instance();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(&t->object(), vehicle()) << "the copy placed for the level";
  zr::Object* zone = zone_with_tag("PickPoint");
  ASSERT_NE(zone, nullptr);
  zr::Image* gauge = Zorvo_GamePannels::instance()->ParkingImage.get();
  ASSERT_NE(gauge, nullptr);

  put_vehicle(zone->position() + zr::Vec3(0, 0.5f, 0));
  const double full = until([&] { return Zorvo_GamePannels::instance()->FaidInPannel->active(); }, 3);
  EXPECT_NEAR(full, 2.0, 0.1);
  EXPECT_EQ(zone_with_tag("PickPoint"), nullptr);
}

TEST_F(GameScene, ScenelaidTripRunsFromPickUpToCompletion) {
  load_game();
  // It belongs to the stunt course that wakes it; a career level never meets it.
  ASSERT_NE(at("Trip"), nullptr);
  EXPECT_FALSE(at("Trip")->active());
  at("Trip")->set_active(true);
  frame(1);
  ASSERT_NE(at("Trip/TripPickup")->get<ParkingTrigger>(), nullptr);
  ASSERT_NE(at("Trip/TripDestination")->get<DestinationPoint>(), nullptr);
  EXPECT_FALSE(at("Trip/TripDestination")->active_self());

  put_vehicle(at("Trip/TripPickup")->position() + zr::Vec3(0, 0.6f, 0));
  frame(2);
  EXPECT_FALSE(at("Trip/TripPickup")->active_self());
  EXPECT_TRUE(at("Trip/TripRoute")->active());
  ASSERT_TRUE(at("Trip/TripDestination")->active());

  auto* controller = vehicle()->get<zr::VehicleController>();
  const double t0 = scaled_now();
  put_vehicle(at("Trip/TripDestination")->position() + zr::Vec3(0, 0.6f, 0));
  frame(2);
  EXPECT_FALSE(at("VehicleCamera")->active_self());
  EXPECT_FALSE(controller->has_control());
  for (const char* o : {"Trip/TripFinal/FinalCam", "Trip/TripFinal/Shashka", "Trip/TripFinal/Sparks", "Trip/TripFinal/WinSound"})
    EXPECT_TRUE(at(o)->active()) << o;
  ASSERT_GE(until([&] { return engine.time_scale() == 0.0f; }, 8), 0);
  EXPECT_NEAR(scaled_now() - t0, 7.0, 0.1);
  EXPECT_TRUE(Zorvo_GamePannels::instance()->Complete_Pannel->active());
}

}  // namespace
}  // namespace zorvo::test
