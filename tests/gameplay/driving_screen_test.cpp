// The driving screen of the real gameplay scene as a player meets it: the ringing call,
// the pause that never changes what the game's time scale becomes, the start countdown,
// toasts, the drive-on hint, the first objective, the fail reasons, the timer label and the
// parking gauge.
#include <functional>
#include <sstream>

#include "app/console.h"

#include "frontend/MusicSwitch.h"
#include "gameplay/Taxi_Handler.h"
#include "gameplay/Toast.h"
#include "gameplay/fare_queries.h"
#include "gameplay/roles.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/render/light_beam.h"
#include "presentation/PhoneRinger.h"
#include "tests/gameplay/game_fixture.h"

namespace zorvo::test {
namespace {

// Plays career level 1 of the gameplay scene by tapping its controls and checks what the screen
// says at each moment. The helpers build on one another: to_start_screen skips the opening call,
// press_start waits out the countdown, to_ringing_phone goes on until the call freezes the game,
// and to_driving answers it. Time runs in two ways here: the game's own time stops at time scale
// 0, while the call and the toasts go on. PauseHold adds arrivals at moments when the game itself
// changes the time scale, to check that a pause hides that value without losing it.
class DrivingScreen : public GameFixture {
 protected:
  ~DrivingScreen() override { engine.set_time_scale(1); }

  // Career level 1 to its start button: the opening call skipped, as a player may.
  void to_start_screen() {
    zr::settings().write_int("Mode", 0);
    load_game_scene();
    frames(2);
    ASSERT_TRUE(active("Canvas/CallHUD1"));
    tap("Canvas/CallHUD1/Skip");
    seconds(1);
    ASSERT_TRUE(active("Canvas/StartButton/StartButton1"));
  }
  void press_start() {
    tap("Canvas/StartButton/StartButton1");
    seconds(1.1);
    ASSERT_TRUE(manager()->TimeCount);
  }
  void to_ringing_phone() {
    to_start_screen();
    press_start();
    // About 5.1 s after START the call must be up and the game frozen. The assertions leave this
    // helper alone, not the test, so a caller that needs the moment to be right has to look at
    // HasFatalFailure.
    seconds(4);
    ASSERT_TRUE(active("Canvas/Phonebtn"));
    ASSERT_EQ(engine.time_scale(), 0.0f);
  }
  void to_driving() {
    to_ringing_phone();
    tap("Canvas/Phonebtn");
    // An answered call lasts 3.3 s of real time; 3.5 s lets it end and the game run again.
    seconds(3.5);
    ASSERT_EQ(engine.time_scale(), 1.0f);
  }
  void pause() { tap("Canvas/PauseButton"); }
  void resume() { tap("Canvas/Pause_Pannel/Box/Resume"); }

  zr::AudioSource* ring() { return at("Canvas/Phonebtn")->get<zr::AudioSource>(); }
  // A missing object or label gives a marker instead of an empty string, so a check that a text is
  // empty can't pass because the label is gone.
  std::string text_of(const std::string& path) {
    zr::Object* o = at(path);
    auto* t = o ? o->get<zr::Text>() : nullptr;
    return t ? t->text : "<no text>";
  }
  std::string toast() { return at("Canvas/Toast")->get<Toast>()->showing; }
  std::string fail_reason() { return text_of("Canvas/Fail_Pannel/Box/Reason"); }
  zr::Object* player() { return engine.find_with_tag("Player"); }
};

TEST_F(DrivingScreen, TheWaitingCallRingsAndPulsesOnRealTimeUntilAnswered) {
  to_start_screen();
  EXPECT_FALSE(ring()->is_playing()) << "no ring before the call";
  press_start();
  seconds(4);
  ASSERT_TRUE(active("Canvas/Phonebtn"));
  ASSERT_EQ(engine.time_scale(), 0.0f) << "the game stands frozen while the call waits";
  EXPECT_TRUE(ring()->is_playing());
  EXPECT_EQ(ring()->clip, "audio/phone_ring.ogg");
  EXPECT_EQ(text_of("Canvas/Phonebtn/Caption"), "Tap to answer");

  auto* ringer = at("Canvas/Phonebtn")->get<PhoneRinger>();
  auto* halo = at("Canvas/Phonebtn/Halo")->get<zr::RectTransform>();
  const float pulse0 = ringer->pulse, width0 = halo->size_delta.x;
  seconds(0.4);
  EXPECT_NE(ringer->pulse, pulse0) << "two looks 0.4 s apart differ";
  EXPECT_NE(halo->size_delta.x, width0);

  seconds(8);  // longer than the clip: it loops
  EXPECT_TRUE(ring()->is_playing());
  // A ring still playing after 8 s proves looping only if the clip is shorter than that, and a
  // length of 0 would mean there was no sound to play.
  EXPECT_GT(ring()->clip_length(), 0.0);
  EXPECT_LT(ring()->clip_length(), 8.0);

  tap("Canvas/Phonebtn");
  frames(1);
  EXPECT_FALSE(ring()->is_playing()) << "the answer stops the ring";
  EXPECT_FALSE(active("Canvas/Phonebtn"));
}

// The game freezes for the call: the world dims behind a card that shows the ringing
// phone, the caller and how to answer, and a note under the timer says the countdown is
// stopped, through the ring and the short call after the answer.
TEST_F(DrivingScreen, TheRingingPhoneDimsTheWorldAndSaysTheTimerIsStopped) {
  to_start_screen();
  press_start();
  EXPECT_FALSE(active("Canvas/PhoneMoment/Card"));
  EXPECT_FALSE(active("Canvas/PhoneMoment/TimerNote"));
  seconds(4);
  ASSERT_TRUE(active("Canvas/Phonebtn"));
  EXPECT_TRUE(active("Canvas/PhoneMoment/Card")) << "the world dims behind the card";
  EXPECT_FALSE(active("Canvas/Objective")) << "no banner over the dim";
  EXPECT_EQ(text_of("Canvas/PhoneMoment/Card/Box/Caller"), "Customer calling");
  EXPECT_EQ(text_of("Canvas/PhoneMoment/Card/Box/HowTo"), "Tap ANSWER or press Enter");
  EXPECT_EQ(text_of("Canvas/Phonebtn/Label"), "ANSWER") << "the button the card names";
  EXPECT_TRUE(active("Canvas/PhoneMoment/TimerNote"));
  EXPECT_EQ(text_of("Canvas/PhoneMoment/TimerNote/Label"), "Timer stopped for the call");
  auto* halo = at("Canvas/PhoneMoment/Card/Box/Phone/Halo")->get<zr::RectTransform>();
  const float width0 = halo->size_delta.x;
  const std::string left = timer_text();
  seconds(0.4);
  EXPECT_NE(halo->size_delta.x, width0) << "the phone on the card rings on real time";
  EXPECT_EQ(timer_text(), left);

  tap("Canvas/Phonebtn");
  frames(1);
  EXPECT_FALSE(active("Canvas/PhoneMoment/Card"));
  EXPECT_TRUE(active("Canvas/Objective")) << "back as it was";
  EXPECT_TRUE(active("Canvas/PhoneMoment/TimerNote")) << "still stopped while the call is taken";
  seconds(3.5);
  ASSERT_EQ(engine.time_scale(), 1.0f);
  EXPECT_FALSE(active("Canvas/PhoneMoment/TimerNote"));
}

// Each case brings the game to a moment, pauses (twice: the second changes nothing) and
// waits there; the time scale reads 0 throughout, and Resume lands on what the game set
// beneath the hold meanwhile.
struct HoldCase {
  const char* name;
  std::function<void()> arrive;
  float beneath_after_wait;  // what the game has set by the end of the paused wait
};

class PauseHold : public DrivingScreen {
 public:
  void arrive_ringing() { to_ringing_phone(); }
  void arrive_answering() {
    to_ringing_phone();
    tap("Canvas/Phonebtn");  // the call's 3.3 s run on real time, through the pause
  }
  void arrive_cube_stunt() {
    to_driving();
    zr::Object* cube = engine.create_object("Cube");
    cube->set_tag("cube");
    // A trigger reports the overlap without pushing the player away, and since the cube is put
    // right on the player no driving is needed.
    cube->add<zr::BoxCollider>()->is_trigger = true;
    cube->set_position(player()->position());
    // Waits for the first frame in which the time scale leaves 1; the limit of 30 keeps a cube
    // that does nothing from hanging the test.
    for (int i = 0; i < 30 && engine.time_scale() == 1.0f; ++i) frames(1);
    ASSERT_FLOAT_EQ(engine.time_scale(), 0.15f) << "the slow motion is on";
  }
  void arrive_empty_tank() {
    to_driving();
    at("Canvas/Fuel/FuelGauge")->get<zr::Image>()->set_fill_amount(0.004f);
    zr::ui::press_down(*at("Canvas/VehicleControls/Gas"));
    seconds(0.6);
    ASSERT_TRUE(active("Canvas/Fail_Pannel"));
    ASSERT_EQ(engine.time_scale(), 0.0f) << "the empty tank freezes play";
  }
};

TEST_F(PauseHold, ResumeLandsOnWhatTheGameSetMeanwhile) {
  // The last value is what lies beneath the pause after its 4 s. The unanswered ring stays at 0;
  // an answered call ends after 3.3 s and leaves 1; the slow motion of 0.15 has run out and is
  // back at 1; the empty tank stays at 0.
  const HoldCase cases[] = {
      {"the ring", [this] { arrive_ringing(); }, 0.0f},
      {"the answer window", [this] { arrive_answering(); }, 1.0f},
      {"the cube's slow motion", [this] { arrive_cube_stunt(); }, 1.0f},
      {"the empty tank", [this] { arrive_empty_tank(); }, 0.0f},
  };
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(c.name);
    zr::settings().open_in_memory();
    c.arrive();
    if (HasFatalFailure()) return;
    pause();
    pause();
    EXPECT_TRUE(active("Canvas/Pause_Pannel"));
    EXPECT_TRUE(engine.pause_held());
    EXPECT_EQ(engine.time_scale(), 0.0f) << "reads 0 while paused";
    const double game_time = engine.time().time;
    seconds(4);
    EXPECT_EQ(engine.time_scale(), 0.0f);
    EXPECT_EQ(engine.time().time, game_time) << "nothing scaled moves while paused";
    EXPECT_FLOAT_EQ(engine.underlying_time_scale(), c.beneath_after_wait);
    resume();
    EXPECT_FALSE(engine.pause_held()) << "one resume undoes a double pause";
    EXPECT_FALSE(active("Canvas/Pause_Pannel"));
    EXPECT_FLOAT_EQ(engine.time_scale(), c.beneath_after_wait);
    // Two more frames show that no later update puts another value back.
    frames(2);
    EXPECT_FLOAT_EQ(engine.time_scale(), c.beneath_after_wait);
  }
}

TEST_F(PauseHold, TheRingPausesWithTheGameAndTheCallStaysToBeAnswered) {
  to_ringing_phone();
  pause();
  frames(1);
  EXPECT_TRUE(ring()->is_paused()) << "everything stops while paused";
  resume();
  frames(1);
  EXPECT_TRUE(ring()->is_playing());
  EXPECT_TRUE(active("Canvas/Phonebtn"));
  EXPECT_EQ(engine.time_scale(), 0.0f) << "the call still waits";
  const float left = manager()->_levelHandler[0].Timer;
  seconds(1);
  EXPECT_EQ(manager()->_levelHandler[0].Timer, left) << "the timer does not run under the call";
  tap("Canvas/Phonebtn");
  seconds(3.4);
  EXPECT_EQ(engine.time_scale(), 1.0f);
}

TEST_F(PauseHold, LeavingFromThePausePanelDoesNotHoldTheNextScene) {
  to_driving();
  pause();
  ASSERT_TRUE(engine.pause_held());
  // Restart leaves the panel without Resume, so the hold has to be lifted on this way out too, or
  // the new scene would stand still.
  tap("Canvas/Pause_Pannel/Box/Restart");
  frames(2);
  EXPECT_FALSE(engine.pause_held());
  const double t0 = engine.time().time;
  frames(2);
  EXPECT_GT(engine.time().time, t0) << "the new attempt runs (its opening call at its own speed)";
}

TEST_F(DrivingScreen, StartCountsThreeTwoOneAndGoAsTheControlsComeUp) {
  to_start_screen();
  tap("Canvas/StartButton/StartButton1");
  std::vector<std::string> seen;
  // -1 means not met yet, and keeps the first time from being overwritten. If neither ever
  // appeared, the two would match at -1, but the check against 1.0 would fail.
  double go_at = -1, controls_at = -1;
  const double t0 = engine.time().time;
  for (int i = 0; i < 150; ++i) {
    frames(1);
    const std::string shown = active("Canvas/Countdown/Label") ? text_of("Canvas/Countdown/Label") : "";
    // Keeps changes only, so 150 frames shrink to five entries. A hidden label reads as empty
    // text: the last entry is the label going away, and 3 must be up in the very first frame or
    // the list would begin with an empty one.
    if (seen.empty() || seen.back() != shown) seen.push_back(shown);
    if (shown == "GO" && go_at < 0) go_at = engine.time().time - t0;
    if (active("Canvas/VehicleControls") && controls_at < 0) controls_at = engine.time().time - t0;
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1", "GO", ""}));
  EXPECT_NEAR(go_at, controls_at, 2 * kFrame) << "GO as driving begins, one second after START";
  EXPECT_NEAR(controls_at, 1.0, 2 * kFrame);
}

TEST_F(DrivingScreen, ToastsShowOneAtATimeOnRealTimeWithTheSaveNoticeStanding) {
  to_start_screen();
  Toast* t = at("Canvas/Toast")->get<Toast>();
  t->set_standing("Progress can't be saved");
  frames(1);
  EXPECT_EQ(toast(), "Progress can't be saved");
  engine.set_time_scale(0);  // a frozen game still shows and clears its toasts
  // Two posts in a row: the first takes the place of the standing message, the second waits its
  // turn. Each wait below is a little over one toast's length, so that the look falls after the
  // changeover.
  Toast::post("Coins +500");
  Toast::post("Low fuel");
  frames(1);
  EXPECT_EQ(toast(), "Coins +500");
  EXPECT_TRUE(active("Canvas/Toast/Box"));
  seconds(t->seconds + 0.05);
  EXPECT_EQ(toast(), "Low fuel");
  seconds(t->seconds + 0.05);
  EXPECT_EQ(toast(), "Progress can't be saved") << "the standing message comes back";
  t->set_standing("");
  frames(1);
  EXPECT_EQ(toast(), "");
  EXPECT_FALSE(active("Canvas/Toast/Box"));
}

TEST_F(DrivingScreen, ACompletedLevelToastsItsCoinsAndLowFuelToastsOnce) {
  to_driving();
  panels()->Completed();
  frames(1);
  EXPECT_EQ(toast(), "Coins +500");
  seconds(3);
  EXPECT_EQ(toast(), "");
  at("Canvas/Fuel/FuelGauge")->get<zr::Image>()->set_fill_amount(0.232f);
  zr::ui::press_down(*at("Canvas/VehicleControls/Gas"));
  seconds(0.5);
  ASSERT_TRUE(active("Canvas/LowFuel"));
  EXPECT_EQ(toast(), "Low fuel");
}

// The game lifts the pedals under a held thumb while a fare holds the rickshaw. Still
// held when the hold ends, the gas drives on at once; let go by then, the hint asks for a
// new press and stays until there is one.
TEST_F(DrivingScreen, AFareHoldLetsAHeldGasDriveOnAndAsksForAReleasedOne) {
  to_driving();
  zr::Object* gas = at("Canvas/VehicleControls/Gas");
  release_pedals(*manager());  // not held: nothing to tell
  frames(1);
  EXPECT_FALSE(active("Canvas/DriveOn/Box"));

  // Held through the hold: the boarding's end takes it up again.
  zr::ui::press_down(*gas);
  frames(1);
  release_pedals(*manager());  // as the boarding does under a held thumb
  frames(1);
  EXPECT_FALSE(manager()->gas->pressing) << "the hold lifts it";
  EXPECT_FALSE(active("Canvas/DriveOn/Box")) << "no hint under a thumb that is still down";
  take_up_held_pedals(*manager());  // the hold ends
  frames(1);
  EXPECT_TRUE(manager()->gas->pressing) << "still held: drives on";
  EXPECT_FALSE(active("Canvas/DriveOn/Box"));

  // Let go during the hold: the hint, until a new press.
  release_pedals(*manager());
  zr::ui::press_up(*gas);
  take_up_held_pedals(*manager());
  frames(1);
  EXPECT_FALSE(manager()->gas->pressing);
  EXPECT_TRUE(active("Canvas/DriveOn/Box"));
  EXPECT_EQ(text_of("Canvas/DriveOn/Box/Line"), "Press GAS to drive on");
  seconds(1);
  EXPECT_TRUE(active("Canvas/DriveOn/Box"));
  zr::ui::press_down(*gas);
  frames(1);
  EXPECT_FALSE(active("Canvas/DriveOn/Box")) << "pressed again: driving on";
  EXPECT_TRUE(manager()->gas->pressing);
}

// A whole boarding of the real first fare with the gas key held from the start: once the
// passenger is seated and the hold ends, the rickshaw moves off on the same press.
TEST_F(DrivingScreen, AGasKeyHeldThroughTheBoardingDrivesOn) {
  to_driving();
  zr::Object* zone = engine.find_with_tag("PickPoint");
  ASSERT_NE(zone, nullptr);
  player()->set_position(zone->position() + zr::Vec3(0, 0.6f, 0));
  zr::Object* gas = at("Canvas/VehicleControls/Gas");
  ASSERT_TRUE(run_until([&] { return active("Canvas/FaidInPannel"); }, 5)) << "the gauge never filled";
  zr::ui::press_down(*gas);  // the player holds the gas through the boarding
  ASSERT_TRUE(run_until([&] { return zr::log().has_line("taxi1"); }, 15)) << "never seated";
  seconds(0.2);
  EXPECT_TRUE(manager()->gas->pressing) << "the held key drives on after the boarding";
  EXPECT_FALSE(active("Canvas/DriveOn/Box"));
  zr::ui::press_up(*gas);
}

// The boarding's fade is a veil the street shows through, coming on softly; the reset
// control (which would move the held rickshaw) is away while it is up.
TEST_F(DrivingScreen, TheBoardingFadeKeepsTheStreetInSightAndPutsResetAway) {
  to_driving();
  seconds(0.5);
  ASSERT_TRUE(active("Canvas/RescueButton")) << "the reset control shows while driving";
  zr::Object* zone = engine.find_with_tag("PickPoint");
  ASSERT_NE(zone, nullptr);
  player()->set_position(zone->position() + zr::Vec3(0, 0.6f, 0));
  ASSERT_TRUE(run_until([&] { return active("Canvas/FaidInPannel"); }, 5)) << "the gauge never filled";
  auto* veil = at("Canvas/FaidInPannel")->get<zr::Image>();
  const float first = veil->color.a;
  frames(3);
  const float soon = veil->color.a;
  EXPECT_LT(first, 0.2f) << "it comes on softly, not at once";
  EXPECT_GT(soon, first);
  seconds(0.6);
  EXPECT_GE(veil->color.a, 0.4f) << "the street is dimmed";
  EXPECT_LE(veil->color.a, 0.7f) << "and stays in sight";
  EXPECT_FALSE(active("Canvas/RescueButton")) << "no reset while the boarding holds the rickshaw";
  ASSERT_TRUE(run_until([&] { return !active("Canvas/FaidInPannel"); }, 5)) << "the fade never ended";
  ASSERT_TRUE(run_until([&] { return zr::log().has_line("taxi1"); }, 5)) << "never seated";
  frames(2);
  EXPECT_TRUE(active("Canvas/RescueButton")) << "back once the rickshaw is free";
}

// The drop-off's signpost stands on the pavement of the zone's own side of the street, off
// the column straight ahead that the rickshaw's arrow covers: a zone on either side of the
// temple road, and one on a street running east-west.
TEST_F(DrivingScreen, TheDropOffSignStandsOnThePavementBesideItsZone) {
  load_game_scene();
  frames(2);
  zr::Object* tpl = at("Templates/DropZone");
  ASSERT_NE(tpl, nullptr);
  struct Case {
    zr::Vec3 zone, sign;
  };
  const Case cases[] = {
      {{-4.25f, 0, 172}, {-9.75f, 0, 172}},  // Temple Road runs north: the west kerb
      {{4.25f, 0, 150}, {9.75f, 0, 150}},    // the east kerb
      {{30, 0, 64.25f}, {30, 0, 69.75f}},    // a street running east-west, its north kerb
  };
  for (const Case& c : cases) {
    zr::Object* zone = engine.instantiate(*tpl, c.zone, zr::Quat(1, 0, 0, 0));
    zone->set_active(true);
    frames(1);
    zr::Object* sign = zone->find("Sign");
    ASSERT_NE(sign, nullptr);
    const zr::Vec3 at = sign->position();
    EXPECT_NEAR(at.x, c.sign.x, 0.05f) << c.zone.x << ", " << c.zone.z;
    EXPECT_NEAR(at.z, c.sign.z, 0.05f) << c.zone.x << ", " << c.zone.z;
  }
}

// The pause panel's music pair says which is in force, as the menu's does.
TEST_F(DrivingScreen, ThePausePanelsMusicPairShowsWhichIsOn) {
  to_driving();
  pause();
  frames(1);
  auto* sw = at("Canvas/Pause_Pannel/Box")->get<MusicSwitch>();
  ASSERT_NE(sw, nullptr);
  auto* source = at("Music")->get<zr::AudioSource>();
  // The button in force is lit, the other dimmed.
  const auto shows = [&](bool on) {
    EXPECT_EQ(sw->showing_on, on);
    const auto fill = [&](const char* b) { return at(std::string("Canvas/Pause_Pannel/Box/") + b)->get<zr::Image>()->color; };
    EXPECT_EQ(fill("MusicOn"), on ? sw->lit : sw->dim);
    EXPECT_EQ(fill("MusicOff"), on ? sw->dim : sw->lit);
  };
  EXPECT_TRUE(source->enabled());
  shows(true);
  tap("Canvas/Pause_Pannel/Box/MusicOff");
  frames(1);
  EXPECT_FALSE(source->enabled());
  shows(false);
  tap("Canvas/Pause_Pannel/Box/MusicOn");
  frames(1);
  shows(true);
  resume();
}

TEST_F(DrivingScreen, TheFirstObjectiveShowsFromTheStartScreenIntoTheDrive) {
  to_start_screen();
  frames(1);
  ASSERT_TRUE(active("Canvas/Objective/Box"));
  EXPECT_EQ(text_of("Canvas/Objective/Box/Line"), "Pick up the passenger at the market");
  // From here the game's own instruction panel may come up in the same place with the
  // same words: one of the two says it, never both over each other.
  const auto said_once = [&] {
    const bool banner = active("Canvas/Objective/Box"), panel = active("Canvas/DescriptionPannel");
    EXPECT_NE(banner, panel) << "banner " << banner << ", instruction panel " << panel;
    EXPECT_EQ(text_of(banner ? "Canvas/Objective/Box/Line" : "Canvas/DescriptionPannel/Descriptiontext"),
              "Pick up the passenger at the market");
  };
  press_start();
  seconds(3);
  said_once();
  seconds(1);  // the call rings: scaled time stands, the objective stays
  tap("Canvas/Phonebtn");
  seconds(3.5);
  said_once();
  seconds(1.5);
  EXPECT_FALSE(active("Canvas/Objective/Box")) << "gone five seconds of driving in";
  seconds(2);
  EXPECT_FALSE(active("Canvas/Objective/Box"));
}

TEST_F(DrivingScreen, TheFailPanelSaysWhy) {
  struct Case {
    const char* reason;
    std::function<void()> fail;
  };
  const Case cases[] = {
      {"Out of time", [this] {
         // Cut to almost nothing so that the level runs out within the 0.2 s that follow.
         manager()->_levelHandler[0].Timer = 0.05f;
         seconds(0.2);
       }},
      {"Out of fuel", [this] {
         at("Canvas/Fuel/FuelGauge")->get<zr::Image>()->set_fill_amount(0.004f);
         zr::ui::press_down(*at("Canvas/VehicleControls/Gas"));
         seconds(0.6);
       }},
      {"Crashed too often", [this] {
         player()->get<Taxi_Handler>()->hit_counter = 0;  // three hurdles taken
         panels()->GameFail();                            // the fourth
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    zr::settings().open_in_memory();
    to_driving();
    if (HasFatalFailure()) return;
    EXPECT_EQ(fail_reason(), "");
    c.fail();
    ASSERT_TRUE(active("Canvas/Fail_Pannel"));
    EXPECT_EQ(text_of("Canvas/Fail_Pannel/Box/Title"), "LEVEL FAILED");
    EXPECT_EQ(fail_reason(), c.reason);
    panels()->GameFail();  // a later report keeps the first reason
    EXPECT_EQ(fail_reason(), c.reason);
  }
}

TEST_F(DrivingScreen, TheTimerShowsTheLevelsTimeFromTheStartScreenOn) {
  zr::settings().write_int("Mode", 0);
  load_game_scene();
  // Set after the load and before the first frame, so the label has to take its text from this
  // field; the second on the start screen then costs nothing.
  manager()->_levelHandler[0].Timer = 75;
  frames(2);
  EXPECT_EQ(timer_text(), "75") << "behind the opening call already";
  tap("Canvas/CallHUD1/Skip");
  seconds(1);
  EXPECT_EQ(timer_text(), "75");
  press_start();
  seconds(1);
  EXPECT_EQ(timer_text(), whole_number_text(manager()->_levelHandler[0].Timer));
}

TEST_F(DrivingScreen, TheParkingGaugeAndStopHereShowOnlyInsideAZone) {
  to_driving();
  EXPECT_FALSE(active("Canvas/ParkingGauge"));
  zr::Object* zone = engine.find_with_tag("PickPoint");
  ASSERT_NE(zone, nullptr);
  player()->set_position(zone->position() + zr::Vec3(0, 0.6f, 0));
  seconds(0.3);
  EXPECT_TRUE(active("Canvas/ParkingGauge"));
  EXPECT_GT(panels()->ParkingImage->fill_amount(), 0.0f);
  EXPECT_TRUE(active("Canvas/ParkingGauge/StopHere")) << "the zone says what to do";
  EXPECT_EQ(text_of("Canvas/ParkingGauge/StopHere"), "Stop here");
  player()->set_position(zone->position() + zr::Vec3(30, 0.6f, 0));
  seconds(0.3);
  EXPECT_FALSE(active("Canvas/ParkingGauge"));
}

// Stunt level 1 says what to do: its goal on the start screen and into the drive, a
// finish that stands out like a zone, and "Go!" for a second only.
TEST_F(DrivingScreen, AStuntCourseStatesItsGoalMarksItsFinishAndGoGoes) {
  zr::settings().write_int("Mode", 2);
  zr::settings().write_int("CurrentLevel2", 0);
  load_game_scene();
  ASSERT_TRUE(run_until([&] { return active("Canvas/start_btn"); }, 20)) << "the intro never ended";
  frames(1);
  EXPECT_TRUE(active("Canvas/Objective/Box"));
  EXPECT_EQ(text_of("Canvas/Objective/Box/Line"), "Jump the ramp and cross the finish line");
  EXPECT_NE(at("StuntCourses/StuntCourse0/FinishMark")->get<zr::LightBeam>(), nullptr) << "the finish has a beam";

  tap("Canvas/start_btn");
  frames(1);
  EXPECT_TRUE(active("Canvas/startauto"));
  EXPECT_EQ(text_of("Canvas/startauto"), "Go!");
  seconds(0.9);
  EXPECT_TRUE(active("Canvas/startauto"));
  seconds(0.2);
  EXPECT_FALSE(active("Canvas/startauto")) << "Go! is gone after a second";
  EXPECT_TRUE(active("Canvas/Objective/Box")) << "the goal stays into the drive";
  seconds(6);
  EXPECT_FALSE(active("Canvas/Objective/Box"));
}

// What a developer checks from the console, headless, through the same scene.
TEST_F(DrivingScreen, TheCallAndThePauseReadTheSameFromTheConsole) {
  to_ringing_phone();
  zr::Console console{engine};
  std::ostringstream out, err;
  // The script answers the call while the pause is held. Its 4 s of real time outlast the 3.3 s of
  // the call, so the scale beneath reaches 1 while the visible one stays at 0 until Resume. A
  // status of 0 is taken to mean that the expectations held; otherwise the output is printed.
  const int status = console.run_script_text("call.zs", R"(
expect playing Canvas/Phonebtn == true
expect get Canvas/Phonebtn/Caption.Text.text == "Tap to answer"
expect timescale == 0
press Canvas/PauseButton
expect pause-held == true
expect timescale == 0
press Canvas/Phonebtn
realseconds 4
expect timescale == 0
expect timescale-beneath == 1
press Canvas/Pause_Pannel/Box/Resume
expect pause-held == false
expect timescale == 1
expect playing Canvas/Phonebtn == false
)", out, err);
  EXPECT_EQ(status, 0) << err.str() << out.str();
}

}  // namespace
}  // namespace zorvo::test
