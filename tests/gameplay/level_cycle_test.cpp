// The job cycle (pick-up, drop-off, next fare), the instruction panel and the level timer.
#include "platform/physics/rigidbody.h"
#include "tests/gameplay/manager_scene.h"

namespace zorvo::test {
namespace {

class LevelCycle : public ManagerFixture {
 protected:
  std::string description() { return at("UI/Desc/Text")->get<zr::Text>()->text; }
  // Returns null when no vehicle is placed. Of the two templates only Car has an Arrow child, so
  // tests that use this must play with vehicle 0.
  zr::Object* arrow_target() {
    zr::Object* car = engine.find_with_tag("Player");
    return car ? car->find("Arrow")->get<ArrowDirection>()->target.get() : nullptr;
  }
  // Zones of a tag with their positions' x, in creation order.
  std::vector<float> zones(const char* tag) {
    std::vector<float> xs;
    // x alone tells the career places apart. The free-mode places lie along z with x at 0, which
    // is why those tests compare z instead.
    for (zr::Object* o : engine.find_all_with_tag(tag)) xs.push_back(o->position().x);
    return xs;
  }
};

TEST_F(LevelCycle, TimerShowsSixtyOnTheFirstDrivingFrameAndFailsAtZero) {
  load();
  frames(1);
  Zorvo_GameManager* m = manager();
  EXPECT_EQ(timer_text(), "60") << "the level's time shows before driving already";
  press_start_and_drive();
  frames(1);
  EXPECT_EQ(timer_text(), "60");
  answer_call();
  // 60 s of driving from thumb; the freeze did not count.
  const double left = m->_levelHandler[0].Timer;
  // Four seconds ran before the ring. answer_call() waits 3.5 s for a 3.3 s call, so another 0.2 s
  // ran after it, which leaves about 55.8.
  EXPECT_NEAR(left, 60 - 4 - 0.2, 0.1);
  seconds(left - 0.1);
  EXPECT_FALSE(active("UI/Fail"));
  EXPECT_TRUE(m->TimeCount);
  seconds(0.2);
  EXPECT_TRUE(active("UI/Fail"));
  EXPECT_FALSE(m->TimeCount);
  // The last frame subtracts its whole length, so the timer may end slightly below zero. The label
  // still has to read "0".
  EXPECT_LE(m->_levelHandler[0].Timer, 0.0f);
  EXPECT_EQ(timer_text(), "0") << "never \"-0\"";
  const float stopped = m->_levelHandler[0].Timer;
  seconds(2);
  EXPECT_EQ(m->_levelHandler[0].Timer, stopped) << "the timer stopped";
}

TEST_F(LevelCycle, RemainingTimeOfExactlyZeroFails) {
  load();
  frames(1);
  Zorvo_GameManager* m = manager();
  engine.set_time_scale(0);  // nothing is subtracted: the test sees exactly 0
  m->_levelHandler[0].Timer = 0;
  // Sets the flag directly, without a start press, so no phone routine or other delay takes part.
  m->TimeCount = true;
  frames(1);
  EXPECT_TRUE(active("UI/Fail"));
  EXPECT_FALSE(m->TimeCount);
  EXPECT_EQ(timer_text(), "0");
}

// Halves move away from zero: 59.5 gives "60" and -0.5 gives "-1". A value that rounds to zero
// loses its sign, so -0.3 gives "0".
TEST_F(LevelCycle, WholeSecondsRoundHalfAwayFromZero) {
  const std::pair<float, const char*> cases[] = {{59.5f, "60"}, {59.49f, "59"}, {0.5f, "1"}, {0.49f, "0"},
                                                 {-0.3f, "0"}, {-0.5f, "-1"}, {0, "0"}, {-0.0f, "0"}};
  for (auto [value, text] : cases) EXPECT_EQ(whole_number_text(value), text) << value;
}

TEST_F(LevelCycle, FreeModeRecordsKeepTheirOwnTimeAroundTheRing) {
  load_mode(1);
  frames(1);
  Zorvo_GameManager* m = manager();
  press_start_and_drive();
  answer_call();
  seconds(2);
  const float first_left = m->_freeModeLevelHandlers[0].Time;
  // Of the 30 s, 4 ran before the ring, 0.2 after the call and 2 in the wait above, which leaves
  // about 23.8.
  EXPECT_NEAR(first_left, 30 - 4 - 0.2 - 2, 0.15);
  // The taxi handler advances the record after a drop-off; the countdown follows it.
  m->FreeModeCount = 1;
  frames(1);
  EXPECT_EQ(timer_text(), "40");
  seconds(5);
  EXPECT_EQ(m->_freeModeLevelHandlers[0].Time, first_left) << "a record not current stands still";
  // The second record starts at its own 40 s and has lost the 5 s just driven, plus the one frame
  // before them.
  EXPECT_NEAR(m->_freeModeLevelHandlers[1].Time, 35, 0.1);
  m->FreeModeCount = 0;  // the ring wraps
  frames(1);
  // The frame's time is subtracted before the label is written, so the text matches the saved
  // value less one frame.
  EXPECT_EQ(timer_text(), whole_number_text(first_left - static_cast<float>(kFrame)));
  EXPECT_NEAR(m->_freeModeLevelHandlers[0].Time, first_left - kFrame, 1e-3);
}

// Each call runs its own routine, which shows the panel after 1 s. The first covers 1 s to 13 s;
// the second, started at 5 s, shows the panel at 6 s while it is already visible, so it cannot
// bring it back after 13 s.
TEST_F(LevelCycle, HelpTwiceFiveSecondsApartShowsThePanelFromOneToThirteen) {
  load();
  frames(1);
  tap("UI/Help");
  seconds(0.9);
  EXPECT_FALSE(active("UI/Desc"));
  seconds(0.2);
  EXPECT_TRUE(active("UI/Desc"));
  seconds(3.9);  // 5 s after the first call
  tap("UI/Help");
  seconds(7.9);  // 12.9 s
  EXPECT_TRUE(active("UI/Desc"));
  seconds(0.2);  // 13.1 s: the first routine hides it
  EXPECT_FALSE(active("UI/Desc"));
  seconds(4.0);  // 17.1 s: the second one showed it while shown and does not again
  EXPECT_FALSE(active("UI/Desc"));
}

TEST_F(LevelCycle, TwoFareCareerLevelRunsPickDropAndNextFare) {
  zr::settings().write_int("CurrentLevel", 1);
  load();
  frames(2);
  Zorvo_GameManager* m = manager();
  EXPECT_EQ(m->LevelCount, 1);
  EXPECT_EQ(zones("PickPoint"), std::vector<float>{140});
  EXPECT_EQ(arrow_target(), at("Places/L1Pick0"));

  // DropPassanger is the step after boarding, not after the ride: it places the drop zone at
  // L1Drop0 (x 160) and switches the arrow and the text to the destination.
  m->DropPassanger();  // the passenger sat down
  EXPECT_EQ(zones("DropPoint"), std::vector<float>{160});
  EXPECT_EQ(arrow_target(), at("Places/L1Drop0"));
  EXPECT_EQ(description(), "drop A");
  m->HelpPannel();
  EXPECT_EQ(description(), "pick A") << "help repeats the pick-up instruction while carrying";

  // The count has to move first, because NextPassanger takes the waiting place, passenger, pick-up
  // point and text at that index.
  m->PassangerCount = 1;  // the taxi handler after the drop-off
  m->NextPassanger();
  EXPECT_TRUE(active("Passengers/L1P1"));
  // Place and 45 degree turn are those of L1Wait1; the passenger object has neither in the scene.
  EXPECT_NEAR(glm::distance(at("Passengers/L1P1")->position(), zr::Vec3(130, 0, 0)), 0, 1e-4);
  EXPECT_NEAR(at("Passengers/L1P1")->euler_angles().y, 45, 1e-3);
  EXPECT_TRUE(active("Places/L1Pick1")) << "the pick-up place itself is shown";
  EXPECT_EQ(arrow_target(), at("Places/L1Pick1"));
  EXPECT_EQ(description(), "pick B");
  std::vector<float> picks = zones("PickPoint");
  // Zones come in creation order, so the newest is last. The one at 140 may still be in the list,
  // as this test never drives into it.
  EXPECT_EQ(picks.back(), 150);
  // The new instruction opens the panel with the same 1 s delay as the help button.
  seconds(1.1);
  EXPECT_TRUE(active("UI/Desc"));
}

TEST_F(LevelCycle, FreeModeDropAndNextFare) {
  load_mode(1);
  frames(2);
  Zorvo_GameManager* m = manager();
  ASSERT_EQ(engine.find_all_with_tag("PickPoint").size(), 1u) << "pickPoint2, a frame after the start";
  EXPECT_NEAR(engine.find_with_tag("PickPoint")->position().z, 120, 1e-4);
  EXPECT_EQ(arrow_target(), at("Places/F0Pick"));
  EXPECT_NEAR(glm::distance(at("Passengers/F0P")->position(), zr::Vec3(0, 0, 110)), 0, 1e-4);
  m->DropPassanger();
  EXPECT_EQ(description(), "free drop 0");
  EXPECT_EQ(arrow_target(), at("Places/F0Drop"));
  ASSERT_EQ(engine.find_all_with_tag("DropPoint").size(), 1u);
  EXPECT_NEAR(engine.find_with_tag("DropPoint")->position().z, 130, 1e-4);
  // The free-mode counterpart of PassangerCount; it too must be set before NextPassanger picks the
  // record.
  m->FreeModeCount = 1;
  m->NextPassanger();
  EXPECT_TRUE(active("Passengers/F1P"));
  EXPECT_NEAR(glm::distance(at("Passengers/F1P")->position(), zr::Vec3(0, 0, 210)), 0, 1e-4);
  EXPECT_EQ(description(), "free pick 1");
  EXPECT_EQ(arrow_target(), at("Places/F1Pick"));
  EXPECT_NEAR(engine.find_all_with_tag("PickPoint").back()->position().z, 220, 1e-4);
}

TEST_F(LevelCycle, ResetPositionReturnsToTheFareSpawnExceptInStunts) {
  load();
  frames(1);
  Zorvo_GameManager* m = manager();
  zr::Object* car = engine.find_with_tag("Player");
  car->set_position(zr::Vec3(7, 0, 7));
  m->ResetPosition();
  EXPECT_NEAR(glm::distance(car->position(), zr::Vec3(1, 0, 2)), 0, 1e-4);
  EXPECT_FALSE(car->get<zr::Rigidbody>()->is_kinematic);

  zr::settings().write_int("CurrentLevel2", 1);
  load_mode(2);
  // Stunt level 1 places its vehicle when the intro ends at 5 s, so before that there would be
  // nothing to reset.
  seconds(5.2);
  zr::Object* stunt_car = engine.find_with_tag("Player");
  ASSERT_NE(stunt_car, nullptr);
  stunt_car->set_position(zr::Vec3(3, 0, 3));
  manager()->ResetPosition();
  // The vehicle stays where the test put it instead of returning to S0Spawn at (-50, 0, -50).
  EXPECT_NEAR(glm::distance(stunt_car->position(), zr::Vec3(3, 0, 3)), 0, 1e-4);
  EXPECT_FALSE(stunt_car->get<zr::Rigidbody>()->is_kinematic);
}

}  // namespace
}  // namespace zorvo::test
