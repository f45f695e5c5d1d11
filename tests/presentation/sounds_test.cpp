// The sounds that follow the rickshaw and the buttons' click, on the test rig's rickshaw
// (flat ground, pedals pressed through the driving controls) with the silent audio back end.
#include <gtest/gtest.h>

#include "game/register.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/ui/widgets.h"
#include "presentation/ButtonClicks.h"
#include "presentation/VehicleSounds.h"
#include "tests/vehicle/vehicle_fixture.h"

namespace zorvo {
namespace {

// Drives a simulated rickshaw through its pedals, or sets its body's velocity directly, and checks
// how the sound sources respond. The fixture hangs four sources under one root and hands them to
// the component that controls them, together with the screen object whose active state allows the
// driving sounds. Tests let simulated time pass after each change, since the sounds follow the
// state of the vehicle from frame to frame. The button test uses the same engine but needs no
// driving.
class SoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_game_components();
    zr::Engine& e = rig.engine;
    audio = e.add_system(std::make_unique<zr::AudioSystem>(e, zr::AudioOptions{false, {}}));
    screen = e.create_object("VehicleControls");
    zr::Object* root = e.create_object("Sounds");
    auto loop = [&](const char* name, const char* clip) {
      auto* s = e.create_object(name, root)->add<zr::AudioSource>();
      // With play on awake off, a source that is heard playing was started by the component under
      // test.
      s->play_on_awake = false;
      s->clip = clip;
      return zr::Handle<zr::AudioSource>(s);
    };
    sounds = root->add<VehicleSounds>();
    sounds->engine_sound = loop("Engine", "synth/engine_hum");
    sounds->brake_sound = loop("Brake", "synth/engine_hum");
    sounds->skid_sound = loop("Skid", "synth/engine_hum");
    sounds->thump_sound = loop("Thump", "synth/engine_hum");
    sounds->thump_clip = "synth/door";
    sounds->driving_screen = zr::Handle<zr::Object>(screen);
  }
  // The path relies on the root being named "Sounds" and on the child names given in SetUp.
  zr::AudioSource* src(const char* name) { return rig.engine.find_path(std::string("Sounds/") + name)->get<zr::AudioSource>(); }
  // The controller reports km/h and the tests think in m/s: 36 km/h gives 10.
  float speed() const { return rig.controller->speed_kmh() / 3.6f; }

  zr::test::Rig rig;
  zr::AudioSystem* audio = nullptr;
  zr::Object* screen = nullptr;
  VehicleSounds* sounds = nullptr;
};

TEST_F(SoundsTest, EnginePitchAndVolumeFollowTheEngine) {
  // A second at rest lets the pitch settle, so the values read next are a true idle to compare
  // with.
  rig.seconds(1.0);
  zr::AudioSource* engine = src("Engine");
  ASSERT_TRUE(engine->is_playing()) << "the engine idles once the rickshaw is there";
  const float idle_pitch = engine->applied_pitch(), idle_volume = engine->volume;
  EXPECT_NEAR(idle_pitch, sounds->tuning.idle_pitch, 0.02f);
  rig.gas->value = 1;
  float last = idle_pitch;
  for (int step = 0; step < 4; ++step) {
    rig.seconds(1.0);
    SCOPED_TRACE(testing::Message() << "at " << speed() << " m/s");
    // Each second must add more than 0.02 to the pitch, so a pitch that levels off early fails as
    // well as one that falls.
    EXPECT_GT(engine->applied_pitch(), last + 0.02f) << "the pitch rises as the rickshaw speeds up";
    last = engine->applied_pitch();
  }
  EXPECT_GT(speed(), 8.0f);
  EXPECT_GT(engine->volume, idle_volume + 0.2f) << "louder on the gas";
  const float full_gas_volume = engine->volume;
  // Half a second off the gas is short enough that the rickshaw still rolls, which separates the
  // two effects: volume follows the pedal, pitch follows the speed.
  rig.gas->value = 0;
  rig.seconds(0.5);
  EXPECT_LT(engine->volume, full_gas_volume) << "off the gas the engine quietens at once";
  EXPECT_GT(engine->applied_pitch(), idle_pitch + 0.1f) << "yet still turns fast while rolling";
}

TEST_F(SoundsTest, BrakesSquealAtSpeedNotAtRest) {
  rig.gas->value = 1;
  rig.seconds(4);
  rig.gas->value = 0;
  rig.brake->value = 1;
  // Read soon after braking begins, while there is still speed to squeal at.
  rig.seconds(0.3);
  zr::AudioSource* brake = src("Brake");
  EXPECT_TRUE(brake->is_playing());
  EXPECT_GT(brake->volume, 0.3f);
  ASSERT_GT(rig.until(10, [&] { return speed() < 0.5f; }), 0) << "the rickshaw stops";
  rig.brake->value = 0;
  rig.seconds(0.2);
  EXPECT_FALSE(brake->is_playing()) << "no squeal at rest";
}

TEST_F(SoundsTest, ASidewaysSlideSkids) {
  rig.seconds(1);
  EXPECT_FALSE(src("Skid")->is_playing());
  // Velocity is set straight along the car's right side, since the pedals alone would not produce
  // a pure sideways slide.
  rig.controller->body()->set_velocity(rig.car->right() * 9.0f);
  rig.seconds(0.1);
  EXPECT_TRUE(src("Skid")->is_playing());
  EXPECT_GT(src("Skid")->volume, 0.2f);
}

TEST_F(SoundsTest, AThumpGrowsWithTheImpactSpeed) {
  // Walls ahead of the rickshaw, hit at walking pace and at speed.
  float volumes[2] = {0, 0};
  const float speeds[2] = {4, 14};
  zr::Object* wall = rig.engine.create_object("Wall");
  wall->add<zr::BoxCollider>()->size = {20, 4, 1};
  // Both runs start from the same place and heading, so only the speed differs between the two
  // volumes.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(testing::Message() << speeds[i] << " m/s");
    rig.car->set_position({0, 0.8f, 0});
    // The scalar part comes first, so this is the identity rotation, facing along +z towards the
    // wall.
    rig.car->set_rotation(zr::Quat(1, 0, 0, 0));
    wall->set_position({0, 1, 4});  // close enough that engine braking cannot stop the slow run short
    rig.seconds(0.5);
    // Counted after the half second of settling, so a thump from the placing itself is not taken
    // for the hit.
    const int before = sounds->thumps;
    rig.controller->body()->set_velocity(rig.car->forward() * speeds[i]);
    ASSERT_GT(rig.until(3, [&] { return sounds->thumps > before; }), 0) << "the hit is heard";
    volumes[i] = sounds->last_thump_volume;
    EXPECT_GT(src("Thump")->one_shots_playing(), 0u);
    // The wall goes far off and the body stops, so nothing touches while the next run is set up.
    wall->set_position({0, 1, 500});
    rig.controller->body()->set_velocity(zr::Vec3(0));
  }
  EXPECT_GT(volumes[0], 0.0f);
  EXPECT_GT(volumes[1], volumes[0] + 0.3f) << "a harder hit is louder";
  EXPECT_EQ(thump_volume(sounds->tuning, 0.5f), 0.0f) << "a brush is silent";
}

TEST_F(SoundsTest, QuietWithoutTheDrivingScreenAndHeldInTheFreeze) {
  rig.seconds(0.5);
  ASSERT_TRUE(src("Engine")->is_playing());
  // Frames still run at time scale 0. The source must then be paused, not stopped, so the hum can
  // carry on when time does.
  rig.engine.set_time_scale(0);
  rig.seconds(0.2);
  EXPECT_TRUE(src("Engine")->is_paused()) << "the frozen game's engine waits";
  rig.engine.set_time_scale(1);
  rig.seconds(0.2);
  EXPECT_TRUE(src("Engine")->is_playing());
  screen->set_active(false);  // a call scene or a pump stop
  rig.seconds(0.2);
  EXPECT_FALSE(src("Engine")->is_playing());
}

TEST_F(SoundsTest, ButtonsClick) {
  zr::Engine& e = rig.engine;
  zr::Object* clicks = e.create_object("Clicks");
  clicks->add<zr::AudioSource>()->play_on_awake = false;
  auto* bc = clicks->add<ButtonClicks>();
  bc->clip = "synth/click";
  auto* button = e.create_object("Button")->add<zr::Button>();
  zr::PointerEvent ev{};
  // The handler is called directly, so no pointer position or canvas is needed.
  button->on_pointer_click(ev);
  EXPECT_EQ(bc->clicks, 1);
  EXPECT_EQ(clicks->get<zr::AudioSource>()->one_shots_playing(), 1u);
  button->interactable = false;
  button->on_pointer_click(ev);
  EXPECT_EQ(bc->clicks, 1) << "a button that cannot be pressed does not click";
  button->interactable = true;
  bc->set_enabled(false);
  button->on_pointer_click(ev);
  EXPECT_EQ(bc->clicks, 1) << "no clicks once the component is off";
  // The next scene's clicks come up before the last scene's go.
  bc->set_enabled(true);
  // The new component is added while the old one is still on, and the old one is switched off
  // afterwards. Its switching off must not take away the click handling that the newer one has set
  // up.
  zr::Object* next = e.create_object("NextClicks");
  next->add<zr::AudioSource>()->play_on_awake = false;
  auto* bc2 = next->add<ButtonClicks>();
  bc2->clip = "synth/click";
  bc->set_enabled(false);
  button->on_pointer_click(ev);
  EXPECT_EQ(bc2->clicks, 1) << "the scene that came last keeps its clicks";
}

}  // namespace
}  // namespace zorvo
