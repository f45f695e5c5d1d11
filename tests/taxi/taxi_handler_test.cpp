#include <cmath>
#include <functional>
#include <string>

#include "passengers/PassangerController.h"
#include "platform/physics/character_collider.h"
#include "platform/render/model_renderer.h"
#include "tests/taxi/taxi_fixture.h"
#include "world/PedalButton.h"

namespace zorvo::test {
namespace {

// Five frames of slack: waits chained one after another can each run over by part of a frame, and
// the overruns add up.
constexpr double kTick = 0.1;  // chained waits resume on frame boundaries

// The same rickshaw with a second solid box (a roof) that also lies inside a parked-in
// zone: two contacts with the zone on every physics step.
std::string two_collider_level() {
  // Edits a copy of the level. The searched text ends with the brackets that close the rickshaw
  // template, so the replacement has to close them again after the roof. The roof spans y 0.9 to
  // 1.3: above the body box, which ends at 0.8, and below the zone's top at 1.5.
  std::string text = kCareerLevel;
  const std::string last_child = R"({"name": "Dummy1", "active": false}]},)";
  const auto at = text.find(last_child);
  if (at == std::string::npos) return {};
  text.replace(at, last_child.size(),
               R"({"name": "Dummy1", "active": false},
       {"name": "Roof", "position": [0, 1.1, 0], "components": [
          {"type": "BoxCollider", "fields": {"size": [1.2, 0.4, 1.6]}}]}]},)");
  return text;
}

// The gauge fills at 0.5 per second however many of the vehicle's colliders touch the zone.
TEST_F(TaxiScene, GaugeFillsInTwoSecondsInAZoneAndEmptiesOnLeaving) {
  // Named and kept for the whole test, as the table holds only its c_str() pointer.
  const std::string two_colliders = two_collider_level();
  ASSERT_FALSE(two_colliders.empty()) << "the fixture changed: no place for the roof";
  struct Case {
    const char* name;
    const char* scene;
  };
  const Case cases[] = {{"one collider", kCareerLevel}, {"two colliders in the zone", two_colliders.c_str()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.unload_scene();
    load(c.scene);
    ASSERT_NE(vehicle(), nullptr);
    ASSERT_NE(zone_with_tag("PickPoint"), nullptr) << "the manager made the pick-up zone";
    EXPECT_EQ(Taxi_Handler::instance(), taxi());

    put_vehicle_at("Places/Pick0");
    // Fifty frames of 0.01 each make 0.5. Were the two contacts both counted, the second case
    // would already be at 1, far outside the 0.02 allowed.
    frame(50);  // one second inside
    EXPECT_TRUE(gauge()->enabled());
    EXPECT_NEAR(gauge()->fill_amount(), 0.5f, 0.02f);
    EXPECT_TRUE(kinematic()) << "the zone holds the vehicle";

    put_vehicle({0, 0, -10});
    frame(2);
    EXPECT_EQ(gauge()->fill_amount(), 0.0f) << "leaving empties the gauge";
    EXPECT_FALSE(gauge()->enabled());
    EXPECT_FALSE(shown("Canvas/Fade"));

    // Back in: it fills from 0 again and takes the whole 2 s.
    put_vehicle_at("Places/Pick0");
    // A gauge that had kept its earlier 0.5 would be full after 1 s, not 2.
    const double full = until([&] { return shown("Canvas/Fade"); }, 3);
    EXPECT_NEAR(full, 2.0, 0.05);
    EXPECT_EQ(gauge()->fill_amount(), 0.0f);
    EXPECT_FALSE(gauge()->enabled());
    EXPECT_TRUE(at("Controls")->get<zr::Animator>()->get_bool("Reverse"));
    zr::Object* zone = zone_with_tag("PickPoint");
    EXPECT_EQ(zone, nullptr) << "the zone is hidden at once";
  }
}

// Two fares of a career level, with the real passenger controllers: the boarding
// timetable, the drop-off timetable, the next fare, the completion and the vanishing.
TEST_F(TaxiScene, CareerFaresRunToCompletionOnTheirTimetables) {
  load(kCareerLevel);
  auto* gm = manager();
  ASSERT_NE(gm, nullptr);
  auto* controls = at("Controls")->get<zr::Animator>();

  struct Fare {
    const char* pick;
    const char* drop;
    const char* passenger;
  };
  const Fare fares[] = {{"Places/Pick0", "Places/Drop0", "P0"}, {"Places/Pick1", "Places/Drop1", "P1"}};
  for (int f = 0; f < 2; ++f) {
    SCOPED_TRACE(f);
    const Fare& fare = fares[f];
    zr::Object* passenger = at(fare.passenger);
    ASSERT_TRUE(passenger->active());
    auto* pc = passenger->get<PassangerController>();

    // Half a unit off on both axes is well inside the 4 by 6 zone, yet about 0.71 from its centre,
    // so the later distance check proves that the handler moved the vehicle.
    put_vehicle(at(fare.pick)->position() + zr::Vec3(0.5f, 0, 0.5f));
    ASSERT_GT(until([&] { return shown("Canvas/Fade"); }, 3), 0);
    const double t0 = scaled_now();

    // 0.5 s: placed exactly on the zone, the passenger is told to walk over.
    ASSERT_GE(until([&] { return pc->PickBool; }, 1), 0);
    EXPECT_NEAR(scaled_now() - t0, 0.5, kTick);
    EXPECT_NEAR(glm::distance(vehicle()->position(), at(fare.pick)->position()), 0.0f, 1e-3f);
    // 2 s: the fade ends; 3.5 s: seated, the vehicle is released.
    until([&] { return !shown("Canvas/Fade"); }, 3);
    EXPECT_NEAR(scaled_now() - t0, 2.0, kTick);
    until([&] { return !kinematic(); }, 3);
    EXPECT_NEAR(scaled_now() - t0, 3.5, kTick);
    EXPECT_EQ(passenger->parent(), taxi()->SitPoint.get());
    // The passenger's own boarding makes the drop-off zone 2 s later.
    ASSERT_GT(until([&] { return zone_with_tag("DropPoint") != nullptr; }, 4), 0);
    EXPECT_NEAR(scaled_now() - t0, 5.5, kTick);

    // Drop-off: the gauge again, then the vehicle takes the zone's place and heading.
    put_vehicle(at(fare.drop)->position() + zr::Vec3(0.5f, 0, 0.5f));
    gm->gas->pressing = true;  // the player's thumb is still on the gas
    ASSERT_GT(until([&] { return shown("Canvas/Fade"); }, 3), 0);
    const double t1 = scaled_now();
    // At the pick-up the placing is checked 0.5 s into the fade; here the vehicle is in place by
    // the time the fade shows, so no wait comes before the check.
    EXPECT_NEAR(glm::distance(vehicle()->position(), at(fare.drop)->position()), 0.0f, 1e-3f);
    // A quaternion and its negative are the same rotation, so the absolute dot product is 1 for
    // equal headings.
    EXPECT_NEAR(std::abs(glm::dot(vehicle()->rotation(), at(fare.drop)->rotation())), 1.0f, 1e-4f);
    EXPECT_TRUE(controls->get_bool("Reverse"));

    until([&] { return !shown("Canvas/Fade"); }, 3);
    EXPECT_NEAR(scaled_now() - t1, 1.5, kTick);
    until([&] { return passenger->parent() == nullptr; }, 3);
    EXPECT_NEAR(scaled_now() - t1, 2.5, kTick);
    EXPECT_FALSE(pc->enabled()) << "the dropped passenger stops hailing";
    EXPECT_FALSE(passenger->get<zr::Animator>()->get_bool("SitCar"));
    EXPECT_TRUE(kinematic());

    if (f == 0) {
      until([&] { return gm->PassangerCount == 1; }, 6);
      EXPECT_NEAR(scaled_now() - t1, 7.5, kTick);
      EXPECT_FALSE(shown("Canvas/Complete"));
      EXPECT_TRUE(at("P1")->active()) << "the next fare is set up";
      EXPECT_NE(zone_with_tag("PickPoint"), nullptr);
    } else {
      until([&] { return shown("Canvas/Complete"); }, 6);
      EXPECT_NEAR(scaled_now() - t1, 7.5, kTick);
      EXPECT_EQ(gm->PassangerCount, 2);
      EXPECT_EQ(zr::settings().read_int("Coins"), 500);
    }
    EXPECT_FALSE(kinematic());
    EXPECT_FALSE(controls->get_bool("Reverse"));
    EXPECT_FALSE(gm->gas->pressing) << "both pedals are let go";
    EXPECT_TRUE(passenger->get<zr::CharacterCollider>()->enabled());
    EXPECT_TRUE(passenger->active());

    // The passenger walks off and is gone 10 s later.
    until([&] { return !passenger->active(); }, 11);
    EXPECT_NEAR(scaled_now() - t1, 17.5, kTick);
  }
}

// Level 0 shows dummy rider 0 after boarding; the drop-off hides it again and shows the
// seated figure (drawn by a model renderer, as the game's passengers are).
TEST_F(TaxiScene, DropOffSwapsTheDummyRiderBack) {
  load(kCareerLevel);
  put_vehicle_at("Places/Pick0");
  until([&] { return zone_with_tag("DropPoint") != nullptr; }, 8);
  frame(30);
  zr::Object* dummy = vehicle()->find("Dummy0");
  auto* figure = vehicle()->find("Seat/Figure")->get<zr::ModelRenderer>();
  ASSERT_TRUE(dummy->active()) << "the passenger's boarding shows the dummy";
  ASSERT_FALSE(figure->enabled());

  put_vehicle_at("Places/Drop0");
  until([&] { return shown("Canvas/Fade"); }, 3);
  const double t1 = scaled_now();
  until([&] { return !dummy->active(); }, 3);
  EXPECT_NEAR(scaled_now() - t1, 1.5, kTick);
  EXPECT_TRUE(figure->enabled());
}

TEST_F(TaxiScene, StuntDropOffCompletesAndFreezesAtOnce) {
  load(kCareerLevel);
  manager()->ModeCount = 2;
  // No fare has been picked up, so no drop-off zone exists; one is made from the template at z
  // 200, 40 past the last tagged trigger.
  zr::Object* drop = engine.instantiate(*engine.find_path("@DropZone"), {0, 0, 200}, zr::Quat(1, 0, 0, 0));
  put_vehicle(drop->position());
  const double full = until([&] { return engine.time_scale() == 0.0f; }, 3);
  EXPECT_NEAR(full, 2.0, 0.05);
  EXPECT_TRUE(shown("Canvas/Complete"));
  EXPECT_FALSE(shown("Canvas/Fade"));
  EXPECT_EQ(zr::settings().read_int("LevelLock2"), 2);
  frame(100);
  EXPECT_EQ(manager()->PassangerCount, 0) << "no drop-off sequence in stunt levels";
  EXPECT_EQ(engine.time_scale(), 0.0f);
}

// Mode 1 has no completion, so the finish sequence plays but no panel comes.
TEST_F(TaxiScene, FinishCompletesSevenSecondsLater) {
  for (int mode : {0, 2, 1}) {
    SCOPED_TRACE(mode);
    engine.unload_scene();
    load(kCareerLevel);
    manager()->ModeCount = mode;
    // Turned by 40 degrees, the quaternion's w is cos 20, about 0.94, so the check for 1 below
    // passes only if the finish resets the heading.
    vehicle()->set_euler_angles({0, 40, 0});
    put_vehicle_at("Tagged/Finish");
    frame();
    EXPECT_TRUE(at("Tagged/Finish/Flag")->active());
    EXPECT_TRUE(at("Tagged/Finish/Crowd")->active());
    EXPECT_FALSE(at("Tagged/Finish/Other")->active());
    EXPECT_NEAR(std::abs(vehicle()->rotation().w), 1.0f, 1e-5f) << "upright, facing the world's forward";
    EXPECT_TRUE(kinematic());
    EXPECT_FALSE(vehicle()->find("Driver")->active());
    zr::Object* finale = vehicle()->find("Finale");
    EXPECT_TRUE(finale->active());

    const double t0 = scaled_now();
    // The finale is hidden after 7 s in mode 1 too, so it can time the sequence in all three
    // modes, which the panel could not.
    until([&] { return !finale->active(); }, 8);
    EXPECT_NEAR(scaled_now() - t0, 7.0, kTick);
    EXPECT_EQ(shown("Canvas/Complete"), mode != 1);
  }
}

TEST_F(TaxiScene, FourthHurdleFailsTheLevel) {
  load(kCareerLevel);
  auto* t = taxi();
  ASSERT_EQ(t->hit_counter, 3);
  // The counter goes 3, 2, 1, 0 over the first three hits. The fourth finds it at 0, leaves it
  // there and fails the level.
  for (int hit = 1; hit <= 4; ++hit) {
    SCOPED_TRACE(hit);
    const int before = t->hit_counter;
    // From here the front is at z -37.3 and the hurdle's near face at -39.5: 2.2 to cover at 6 per
    // second, about 0.37 s. The velocity must be set after put_vehicle(), which clears it, and the
    // rotation is reset in case the last hit turned the vehicle.
    put_vehicle({0, 0, -36});
    vehicle()->set_rotation(zr::Quat(1, 0, 0, 0));
    vehicle()->get<zr::Rigidbody>()->set_velocity({0, 0, -6});
    const double took = until([&] { return t->hit_counter != before || shown("Canvas/Fail"); }, 3);
    ASSERT_GE(took, 0) << "the vehicle reached the hurdle";
    if (hit < 4) {
      EXPECT_EQ(t->hit_counter, 3 - hit);
      EXPECT_FALSE(shown("Canvas/Fail"));
    } else {
      EXPECT_EQ(t->hit_counter, 0);
      EXPECT_TRUE(shown("Canvas/Fail"));
    }
    // Back off so the next run is a new contact.
    put_vehicle({0, 0, -30});
    frame(3);
  }
}

TEST_F(TaxiScene, MagnetLastsSixSecondsAndASecondPickupDoesNotExtendIt) {
  load(kCareerLevel);
  put_vehicle_at("Tagged/Magnet");
  frame();
  const double t0 = scaled_now();
  EXPECT_TRUE(taxi()->Magnet_);
  EXPECT_FALSE(at("Tagged/Magnet")->active_self());
  EXPECT_TRUE(zr::log().has_line("Magnet true"));

  frame(150);  // 3 s later, a second magnet
  put_vehicle_at("Tagged/Magnet2");
  frame();
  EXPECT_FALSE(at("Tagged/Magnet2")->active_self());
  // If the second pickup restarted the time, the magnet would last until about 9 s.
  until([&] { return !taxi()->Magnet_; }, 8);
  EXPECT_NEAR(scaled_now() - t0, 6.0, kTick);
  // The second pickup's own call comes 3 s later and finds it off already.
  frame(200);
  EXPECT_FALSE(taxi()->Magnet_);
}

TEST_F(TaxiScene, CubeStuntPlaysTwoRealSecondsOfSlowMotion) {
  load(kCareerLevel);
  // Taken by child index, so the order of the template's children counts: StuntBody first, Body
  // second.
  zr::Object* stunt = vehicle()->child(0);
  zr::Object* body = vehicle()->child(1);
  put_vehicle_at("Tagged/Cube");
  frame();
  // At scale 0.15, two real seconds are only 0.3 scaled ones, so until() and scaled_now() would
  // mislead here; the loop below reads real time and gives up after 3 s of it.
  const double r0 = engine.time().real_time;
  EXPECT_FLOAT_EQ(engine.time_scale(), 0.15f);
  EXPECT_TRUE(stunt->active());
  EXPECT_TRUE(stunt->get<zr::Animator>()->enabled());
  EXPECT_FALSE(body->active());
  EXPECT_TRUE(zr::log().has_line("anim 0.15"));

  while (engine.time_scale() != 1.0f && engine.time().real_time - r0 < 3) frame();
  EXPECT_NEAR(engine.time().real_time - r0, 2.0, kTick);
  EXPECT_FALSE(stunt->active());
  EXPECT_FALSE(stunt->get<zr::Animator>()->enabled());
  EXPECT_TRUE(body->active());
}

TEST_F(TaxiScene, TaggedTriggersWithImmediateEffects) {
  struct Case {
    const char* name;
    const char* place;
    std::function<void(TaxiScene&)> before;
    std::function<void(TaxiScene&)> check;
  };
  const Case cases[] = {
      {"fuel refills whatever the level", "Tagged/Fuel",
       [](TaxiScene& s) {
         s.at("Canvas/FuelGauge")->get<zr::Image>()->set_fill_amount(0.1f);
         s.at("Canvas/LowFuel")->set_active(true);
       },
       [](TaxiScene& s) {
         // Both pedals point to the same gauge image, so it does not matter which of them inst is.
         EXPECT_EQ(PedalButton::inst->fuelimage->fill_amount(), 1.0f);
         EXPECT_TRUE(s.shown("Canvas/FuelNotice"));
         EXPECT_FALSE(s.shown("Canvas/LowFuel"));
         // With the one frame run before the check, this is 2.92 s; the 10 frames after it bring
         // 3.12 s, which brackets the 3 s.
         s.frame(145);
         EXPECT_TRUE(s.shown("Canvas/FuelNotice"));
         s.frame(10);
         EXPECT_FALSE(s.shown("Canvas/FuelNotice")) << "the notice shows for 3 s";
       }},
      {"fail trigger", "Tagged/Fail", [](TaxiScene&) {},
       [](TaxiScene& s) { EXPECT_TRUE(s.shown("Canvas/Fail")); }},
      {"ramp animation", "Tagged/Ramp/Pad", [](TaxiScene&) {},
       [](TaxiScene& s) { EXPECT_TRUE(s.at("Tagged/Ramp")->get<zr::Animator>()->enabled()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine.unload_scene();
    load(kCareerLevel);
    c.before(*this);
    put_vehicle_at(c.place);
    frame();
    c.check(*this);
  }
}

}  // namespace
}  // namespace zorvo::test

namespace zorvo::test {
namespace {

// Free mode starting on the last record: the drop-off timetable, the ring back to record 0
// and the served passenger (record 1, not "the one before record 0") put away at 15 s.
TEST_F(TaxiScene, FreeModeDropOffWrapsTheRingAndPutsAwayTheServedPassenger) {
  // Stored before load(), since the manager takes its mode from the settings as the level starts;
  // the tests that assign ModeCount change it after that.
  zr::settings().write_int("Mode", 1);
  load(kCareerLevel);
  auto* gm = manager();
  ASSERT_EQ(gm->ModeCount, 1);
  // NextPassanger() sets up the record that FreeModeCount names, so setting 1 first gives the
  // ring's last fare without serving the one before.
  gm->FreeModeCount = 1;
  gm->NextPassanger();  // the last record's fare
  zr::Object* served = at("F1");
  ASSERT_TRUE(served->active());

  put_vehicle_at("Places/Pick1");
  ASSERT_GT(until([&] { return shown("Canvas/Fade"); }, 3), 0);
  const double t0 = scaled_now();
  until([&] { return !kinematic(); }, 8);
  EXPECT_NEAR(scaled_now() - t0, 7.0, kTick) << "seated and released at 7 s in free mode";
  ASSERT_GT(until([&] { return zone_with_tag("DropPoint") != nullptr; }, 4), 0);

  put_vehicle_at("Places/Drop1");
  ASSERT_GT(until([&] { return shown("Canvas/Fade"); }, 3), 0);
  const double t1 = scaled_now();
  until([&] { return !shown("Canvas/Fade"); }, 2);
  EXPECT_NEAR(scaled_now() - t1, 1.0, kTick);
  // In free mode the vehicle is let go as the fade ends, while a career drop-off holds it until
  // 7.5 s.
  EXPECT_FALSE(kinematic());
  until([&] { return served->parent() == nullptr; }, 2);
  EXPECT_NEAR(scaled_now() - t1, 2.0, kTick);
  until([&] { return gm->FreeModeCount == 0; }, 11);
  EXPECT_NEAR(scaled_now() - t1, 12.0, kTick);
  EXPECT_TRUE(at("F0")->active()) << "record 0's fare is set up again";
  until([&] { return !served->active(); }, 4);
  EXPECT_NEAR(scaled_now() - t1, 15.0, kTick);
  EXPECT_TRUE(at("F0")->active()) << "the next fare's passenger stays";
}

}  // namespace
}  // namespace zorvo::test
