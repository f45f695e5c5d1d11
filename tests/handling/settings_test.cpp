// The settings screen: every change is applied at once and kept in the settings store, and
// a fresh start of the game (a new engine on the same store file) comes up with them.
#include <unistd.h>

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "app/setup.h"
#include "game/register.h"
#include "gameplay/SettingsKeys.h"
#include "gameplay/SettingsPanel.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/store/settings.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/vehicle_settings.h"

namespace zr::test {
namespace {

// One run of the game: an engine with the gameplay scene loaded.
struct GameRun {
  // A constructor cannot use gtest's ASSERT macros, which return from the function they stand in.
  // A failed load is therefore reported here and kept in loaded, and each test asserts that flag
  // before it touches the scene.
  GameRun() {
    zorvo::register_game_components();
    install_systems(engine, false);
    std::string error;
    loaded = engine.load_scene_now("Zorvo_Lastscene", &error);
    EXPECT_TRUE(loaded) << error;
    for (int i = 0; i < 2; ++i) engine.frame_seconds(1.0 / 60);
  }
  // A missing path is reported by name, but null still goes back to the caller. slider() and
  // label() dereference the result at once, so they need rows that exist in the scene.
  Object* at(const std::string& path) {
    Object* o = engine.find_path("Canvas/SettingsPanel/Box/" + path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  Slider* slider(const char* row) { return at(std::string(row) + "/Slider")->get<Slider>(); }
  std::string label(const char* button) { return at(std::string(button) + "/Label")->get<Text>()->text; }
  zorvo::SettingsPanel* panel() { return engine.find<zorvo::SettingsPanel>(); }
  AudioSystem* audio() { return engine.system<AudioSystem>(); }

  Engine engine;
  bool loaded = false;
};

class SettingsTest : public ::testing::Test {
 protected:
  // The store and the vehicle settings are reached through global functions and outlive a test, so
  // the old vehicle settings are copied before anything changes them. The process id in the folder
  // name keeps test processes running side by side apart, and clearing the folder first keeps out
  // values left by an earlier process with the same id.
  void SetUp() override {
    saved_ = vehicle_settings();
    dir_ = std::filesystem::temp_directory_path() / ("zr_settings_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    file_ = dir_ / "settings.db";
    ASSERT_TRUE(settings().open(file_));
  }
  // The store is switched to memory before the folder holding its file is deleted. Putting the
  // vehicle settings back keeps a steering value such as 1.3 from reaching later tests.
  void TearDown() override {
    settings().open_in_memory();
    vehicle_settings() = saved_;
    std::filesystem::remove_all(dir_);
  }
  VehicleSettings saved_;
  std::filesystem::path dir_, file_;
};

TEST_F(SettingsTest, ChangesApplyAtOnceAndSurviveARestart) {
  {
    // The inner block ends the first run: its engine is destroyed before the store is closed and
    // opened again below.
    GameRun run;
    ASSERT_TRUE(run.loaded);
    ASSERT_NE(run.panel(), nullptr);
    EXPECT_FLOAT_EQ(run.audio()->music_volume(), 1.0f) << "nothing saved: full volume";
    run.panel()->Open();
    run.engine.frame_seconds(1.0 / 60);
    EXPECT_FLOAT_EQ(run.slider("Music")->value(), 100);
    // Sliders work in percent and the systems in factors: 40 becomes a volume of 0.4, and 130 a
    // steering sensitivity of 1.3.
    run.slider("Music")->set_value(40);
    run.slider("Effects")->set_value(75);
    run.slider("Steering")->set_value(130);
    run.engine.frame_seconds(1.0 / 60);
    EXPECT_FLOAT_EQ(run.audio()->music_volume(), 0.4f) << "applied at once";
    EXPECT_FLOAT_EQ(run.audio()->effects_volume(), 0.75f);
    EXPECT_FLOAT_EQ(vehicle_settings().steer_sensitivity, 1.3f);
    EXPECT_EQ(run.label("Quality"), "Quality: Low") << "nothing saved: the Default preset's scale";
    run.panel()->CycleQuality();  // Low -> Medium
    run.panel()->ToggleParticles();
    EXPECT_EQ(run.label("Quality"), "Quality: Medium");
    EXPECT_EQ(run.label("Particles"), "Particles: Off");
    EXPECT_FALSE(run.at("Tilt")->active()) << "no accelerometer here";
    // The toggle is called directly although its row is hidden; without a sensor it must leave no
    // key in the store.
    run.panel()->ToggleTilt();
    EXPECT_FALSE(settings().has_key(zorvo::settings_keys::TiltSteering)) << "nothing to switch on";
    EXPECT_NE(run.at("Keys")->get<Text>()->text.find("Put the rickshaw back on the road: R, PadY"), std::string::npos);
    run.panel()->Close();
    ASSERT_TRUE(settings().flush());
  }
  // A restart: the store opened again from its file, the game's memory fresh.
  vehicle_settings() = saved_;
  // With the vehicle settings already reset and the store read anew from its file, the 1.3
  // expected below can only come from what was saved.
  settings().close();
  ASSERT_TRUE(settings().open(file_));
  GameRun again;
  ASSERT_TRUE(again.loaded);
  EXPECT_FLOAT_EQ(again.audio()->music_volume(), 0.4f);
  EXPECT_FLOAT_EQ(again.audio()->effects_volume(), 0.75f);
  EXPECT_FLOAT_EQ(vehicle_settings().steer_sensitivity, 1.3f);
  again.panel()->Open();
  EXPECT_FLOAT_EQ(again.slider("Music")->value(), 40);
  EXPECT_FLOAT_EQ(again.slider("Steering")->value(), 130);
  EXPECT_EQ(again.label("Quality"), "Quality: Medium");
  EXPECT_EQ(again.label("Particles"), "Particles: Off");
}

// The values are written before the game starts, so loading has to limit them: 900 gives full
// volume 1.0, -5 gives the lowest sensitivity 0.5, and quality 77 ends at Full.
TEST_F(SettingsTest, OutOfRangeSavedValuesAreClamped) {
  settings().write_int(zorvo::settings_keys::MusicVolume, 900);
  settings().write_int(zorvo::settings_keys::SteerSensitivity, -5);
  settings().write_int(zorvo::settings_keys::Quality, 77);
  GameRun run;
  ASSERT_TRUE(run.loaded);
  EXPECT_FLOAT_EQ(run.audio()->music_volume(), 1.0f);
  EXPECT_FLOAT_EQ(vehicle_settings().steer_sensitivity, 0.5f);
  run.panel()->Open();
  EXPECT_EQ(run.label("Quality"), "Quality: Full");
}

}  // namespace
}  // namespace zr::test
