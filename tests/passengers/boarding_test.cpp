// A whole fare on a fixture street: the pick-up gauge, the walk to the seat on a baked
// navmesh, seating, the drop-off switch and the passenger's side of the drop-off, timed
// from the moment each parking gauge is full.
#include <functional>

#include "gameplay/Taxi_Handler.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/fare_session.h"
#include "passengers/PassangerController.h"
#include "passengers/PassangerHandler.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/character_collider.h"
#include "platform/render/mesh_renderer.h"
#include "presentation/ArrowDirection.h"
#include "tests/passengers/fare_scene.h"
#include "tests/passengers/passenger_fixture.h"
#include "world/PedalButton.h"

namespace zorvo::test {
namespace {

class FareTest : public GameTest {
 protected:
  void start_level(int mode, int current_level = 1) {
    zr::settings().write_int("Mode", mode);
    zr::settings().write_int("CurrentLevel", current_level);
    load(kFareScene);
    passenger_ = engine.find_path("Passenger0");
    canvas_ = engine.find_path("Passenger0/Canvas");
    engine.frame_seconds(kFrame);  // starts run: the vehicle, the passenger and the zone
    ASSERT_NE(nav->nav_mesh(), nullptr) << nav->last_error();
    if (mode == 2) return;  // a stunt level's vehicle comes later, from its intro
    ASSERT_NE(vehicle(), nullptr);
    ASSERT_NE(seat(), nullptr);
  }
  zr::Object* vehicle() const { return engine.find_with_tag("Player"); }
  zr::Object* seat() const { return vehicle()->find("SitPoint"); }
  // Held by handle: once seated the passenger is no longer a root of the scene.
  zr::Object* passenger() const { return passenger_.get(); }
  zr::Animator* anim() const { return passenger()->get<zr::Animator>(); }
  PassangerController* controller() const { return passenger()->get<PassangerController>(); }
  zr::NavAgent* agent() const { return passenger()->get<zr::NavAgent>(); }
  bool fade_on() const { return engine.find_path("Canvas/Fade")->active_self(); }
  bool controls_reversed() const { return engine.find_path("Canvas/Controls")->get<zr::Animator>()->get_bool("Reverse"); }
  PedalButton* gas() const { return engine.find_path("Canvas/Controls/Gas")->get<PedalButton>(); }
  bool seated_figure_shown() const {
    return seat()->find("SeatedFigure")->get<zr::MeshRenderer>()->enabled();
  }
  bool dummy(int i) const { return vehicle()->find(i == 0 ? "Dummy0" : "Dummy1")->active_self(); }
  zr::Handle<zr::Object> passenger_, canvas_;
  zr::Object* arrow_target() const { return vehicle()->find("Arrow")->get<ArrowDirection>()->target.get(); }

  // Runs until the parking gauge is full (the fade panel comes on) and returns that time.
  double wait_for_full_gauge() {
    EXPECT_FALSE(fade_on());
    const double start = now();
    EXPECT_TRUE(run_until([&] { return fade_on(); }, 5.0)) << "the gauge never filled";
    EXPECT_GT(now() - start, 1.9) << "a gauge fills in 2 s";
    return now();
  }

  struct Step {
    double at;  // seconds after the full gauge
    const char* what;
    std::function<bool()> happened;
  };
  // Each step has not happened just before its time and has just after it.
  void check_timetable(double t0, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      run_to(t0 + s.at - 0.05);
      EXPECT_FALSE(s.happened()) << s.what << " before " << s.at << " s";
      run_to(t0 + s.at + 0.05);
      EXPECT_TRUE(s.happened()) << s.what << " by " << s.at << " s";
    }
  }
};

struct Timetable {
  int mode;
  double walk, seat, drop, swap;
};

class BoardingTimetable : public FareTest, public ::testing::WithParamInterface<Timetable> {};

TEST_P(BoardingTimetable, FollowsTheFareTable) {
  const Timetable tt = GetParam();
  start_level(tt.mode, 0);
  EXPECT_EQ(FareSession::of(engine).passenger(), controller());
  const double t0 = wait_for_full_gauge();
  EXPECT_TRUE(controls_reversed());
  gas()->pressing = true;  // the player's thumb is still on the gas

  check_timetable(t0, {
      {tt.walk, "picked and walking", [&] { return controller()->PickBool && anim()->get_float("Vertical") == 0.2f; }},
  });
  // Sat down on arrival, well before being parented.
  ASSERT_TRUE(run_until([&] { return anim()->get_bool("SitCar"); }, tt.seat - 0.1 - (now() - t0)));
  EXPECT_FALSE(controller()->PickBool);
  EXPECT_FALSE(canvas_->active_self());
  EXPECT_LT(controller()->distance, agent()->stopping_distance);

  check_timetable(t0, {
      {tt.seat, "on the seat", [&] { return passenger()->parent() == seat(); }},
      {tt.drop, "drop-off set up",
       [&] {
         return !agent()->enabled() && engine.find_with_tag("DropPoint") != nullptr &&
                arrow_target() == engine.find_path("Places/Drop0") && !controls_reversed() && !gas()->pressing;
       }},
      // Career level 0 swaps in dummy rider 0; free mode keeps the real passenger.
      {tt.swap, "seat shows its rider",
       [&] {
         const bool career = tt.mode == 0;
         return dummy(0) == career && seated_figure_shown() == !career && zr::log().has_line("taxi1");
       }},
  });
  EXPECT_FLOAT_EQ(agent()->base_offset, 0.4f);
  EXPECT_FALSE(dummy(1));
}

INSTANTIATE_TEST_SUITE_P(Modes, BoardingTimetable,
                         ::testing::Values(Timetable{0, 0.5, 3.5, 5.5, 6.0}, Timetable{1, 0.5, 7.0, 9.0, 9.5}),
                         [](const auto& info) { return info.param.mode == 0 ? "Career" : "FreeMode"; });

class DropOffTimetable : public FareTest, public ::testing::WithParamInterface<int> {
 protected:
  // Boards the first passenger and parks in the drop-off zone; returns the full-gauge time.
  double board_and_park() {
    const double t0 = wait_for_full_gauge();
    run_to(t0 + 10.0);
    EXPECT_TRUE(zr::log().has_line("taxi1"));
    EXPECT_FALSE(fade_on());
    vehicle()->set_position(engine.find_path("Places/Drop0")->position());
    return wait_for_full_gauge();
  }
};

TEST_P(DropOffTimetable, PassengerGetsOffAndLeaves) {
  const int mode = GetParam();
  start_level(mode, 0);
  const double t1 = board_and_park();
  ASSERT_EQ(passenger()->parent(), seat());
  if (mode == 0) {
    check_timetable(t1, {
        {1.5, "seated figure back", [&] { return !dummy(0) && seated_figure_shown(); }},
        {2.5, "off the seat",
         [&] { return passenger()->parent() == nullptr && !anim()->get_bool("SitCar") && !agent()->enabled() && !controller()->enabled(); }},
        {7.5, "body solid again", [&] { return passenger()->get<zr::CharacterCollider>()->enabled(); }},
        {17.5, "gone", [&] { return !passenger()->active_self(); }},
    });
  } else {
    check_timetable(t1, {
        {2.0, "off the seat", [&] { return passenger()->parent() == nullptr && agent()->enabled() && !anim()->get_bool("SitCar"); }},
        {15.0, "gone", [&] { return !passenger()->active_self(); }},
    });
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, DropOffTimetable, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Career" : "FreeMode"; });

// The dummy rider depends on "CurrentLevel" and, for level 2, on the handler's once flag;
// free mode always shows its real passenger.
struct DummyCase {
  int mode;
  int current_level;
  bool once;
  bool dummy0, dummy1, figure_hidden, once_after;
};

class DummySwap : public FareTest, public ::testing::WithParamInterface<DummyCase> {};

TEST_P(DummySwap, ShowsTheRightDummy) {
  const DummyCase c = GetParam();
  start_level(c.mode, c.current_level);
  Taxi_Handler* taxi = vehicle()->get<Taxi_Handler>();
  taxi->once = c.once;
  wait_for_full_gauge();
  // The boarding timetable is tested above; here only what the seat shows once it is done.
  EXPECT_TRUE(run_until([] { return zr::log().has_line("taxi1"); }, 15.0));
  EXPECT_EQ(dummy(0), c.dummy0);
  EXPECT_EQ(dummy(1), c.dummy1);
  EXPECT_EQ(!seated_figure_shown(), c.figure_hidden);
  EXPECT_EQ(taxi->once, c.once_after);
}

INSTANTIATE_TEST_SUITE_P(Levels, DummySwap,
                         ::testing::Values(DummyCase{0, 0, true, true, false, true, true},
                                           DummyCase{0, 0, false, true, false, true, false},
                                           DummyCase{0, 2, true, false, true, true, false},
                                           DummyCase{0, 2, false, false, false, false, false},
                                           DummyCase{0, 1, true, false, false, false, true},
                                           DummyCase{1, 0, true, false, false, false, true},
                                           DummyCase{1, 2, true, false, false, false, true}));

// The scene-called handler finishes a boarding for the manager's current passenger.
class HandlerSitPoint : public FareTest, public ::testing::WithParamInterface<int> {};

TEST_P(HandlerSitPoint, FinishesTheBoardingByMode) {
  const int mode = GetParam();
  start_level(mode, 1);
  if (mode != 2) vehicle()->set_position(zr::Vec3(0, 0, -20));  // away from the pick-up zone
  engine.frame_seconds(kFrame);
  auto* handler = engine.find_path("Helper")->get<PassangerHandler>();
  EXPECT_EQ(PassangerHandler::instance.get(), handler);
  if (mode != 2) gas()->pressing = true;
  handler->SitPoint(3);
  EXPECT_EQ(handler->Anim->get_integer("state"), 3);
  const double t0 = now();
  run_to(t0 + 1.9);
  EXPECT_EQ(engine.find_with_tag("DropPoint"), nullptr);
  run_to(t0 + 2.1);
  if (mode == 2) {
    EXPECT_EQ(engine.find_with_tag("DropPoint"), nullptr);
    return;
  }
  EXPECT_NE(engine.find_with_tag("DropPoint"), nullptr);
  EXPECT_FALSE(fade_on());
  EXPECT_FALSE(controls_reversed());
  EXPECT_FALSE(gas()->pressing);
  if (mode == 0) {
    EXPECT_FALSE(passenger()->active_self());
    EXPECT_EQ(passenger()->parent(), seat());
    EXPECT_FALSE(controller()->enabled());
    EXPECT_FALSE(agent()->enabled());
  } else {
    EXPECT_TRUE(passenger()->active_self());
    EXPECT_EQ(passenger()->parent(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, HandlerSitPoint, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace zorvo::test
