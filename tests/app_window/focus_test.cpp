// Losing focus (a phone call, switching apps) on a small gameplay scene: during driving the
// pause panel opens as the pause control would; elsewhere time stands still and the sound
// is muted until focus returns.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "app/setup.h"
#include "game/register.h"
#include "app/windowed.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/scene/scene_file.h"
#include "platform/core/log.h"
#include "platform/store/settings.h"
#include "platform/ui/pointer.h"
#include "platform/window/window.h"

namespace zr {
namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "Manager", "components": [{"type": "Zorvo_GameManager", "fields": {
    "_levelHandler": [{"Name": "L0", "Timer": 60}],
    "StartButton1": "Canvas/Start", "StartButton": "Canvas/StartScreen", "VehicleControls": "Canvas/Controls"}}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "StartScreen"},
    {"name": "Start", "components": [{"type": "Button", "fields": {"on_click": [
      {"target": "Manager", "component": "Zorvo_GameManager", "op": "StartTimer"}]}}]},
    {"name": "Controls", "active": false},
    {"name": "Timer", "components": [{"type": "Text"}]},
    {"name": "PausePanel", "active": false, "children": [
      {"name": "Resume", "components": [{"type": "Button", "fields": {"on_click": [
        {"target": "Panels", "component": "Zorvo_GamePannels", "op": "Resume"}]}}]}]}]},
  {"name": "Panels", "components": [{"type": "Zorvo_GamePannels", "fields": {
    "Timer": "Canvas/Timer", "Pause_Pannel": "Canvas/PausePanel"}}]}
]})";

class FocusLoss : public ::testing::Test {
 protected:
  FocusLoss() {
    settings().open_in_memory();
    route_engine_log();
    zorvo::register_game_components();
    install_systems(engine, false);
  }
  void load(const char* text) {
    std::string error;
    ASSERT_TRUE(load_scene_text(engine, "scenes/focus.json", text, &error)) << error;
  }
  void seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.frame_seconds(1.0 / 60);
  }
  bool active(const char* path) {
    Object* o = engine.find_path(path);
    return o && o->active();
  }
  AudioSystem& audio() { return *engine.system<AudioSystem>(); }

  Engine engine;
  FocusPause focus{engine};
};

TEST_F(FocusLoss, DuringDrivingOpensThePausePanelAndStaysPausedOnReturn) {
  load(kScene);
  seconds(0.1);
  ui::press(*engine.find_path("Canvas/Start"));
  seconds(1.5);  // the level timer starts a second after the start press
  ASSERT_TRUE(level_timer_running(engine));
  audio().set_music_volume(0.8f);

  focus.focus_lost();
  EXPECT_TRUE(focus.paused_gameplay());
  EXPECT_TRUE(active("Canvas/PausePanel"));
  EXPECT_FALSE(level_timer_running(engine));
  EXPECT_EQ(engine.time_scale(), 0.0f);
  EXPECT_EQ(audio().music_volume(), 0.0f);
  EXPECT_EQ(audio().effects_volume(), 0.0f);

  // Back in the game: the panel waits for the player, the sound comes back.
  focus.focus_gained();
  seconds(0.5);
  EXPECT_TRUE(active("Canvas/PausePanel"));
  EXPECT_EQ(engine.time_scale(), 0.0f);
  EXPECT_FLOAT_EQ(audio().music_volume(), 0.8f);
  EXPECT_FLOAT_EQ(audio().effects_volume(), 1.0f);

  // Resume from the panel runs the level timer again, as after the pause button.
  ui::press(*engine.find_path("Canvas/PausePanel/Resume"));
  seconds(0.1);
  EXPECT_FALSE(active("Canvas/PausePanel"));
  EXPECT_EQ(engine.time_scale(), 1.0f);
  EXPECT_TRUE(level_timer_running(engine));
}

TEST_F(FocusLoss, ElsewhereStopsTimeAndSoundUntilFocusReturns) {
  struct Case {
    const char* what;
    const char* scene;
    float scale;
  };
  // Before the start press (the timer does not run yet) and a scene without the game's panels.
  const Case cases[] = {{"gameplay scene before the start", kScene, 0.5f},
                        {"scene without panels", R"({"objects": [{"name": "Menu"}]})", 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(c.scene);
    seconds(0.1);
    engine.set_time_scale(c.scale);
    ASSERT_FALSE(level_timer_running(engine));

    focus.focus_lost();
    focus.focus_lost();  // a second report (minimised after losing focus) changes nothing
    EXPECT_FALSE(focus.paused_gameplay());
    EXPECT_FALSE(active("Canvas/PausePanel"));
    EXPECT_EQ(engine.time_scale(), 0.0f);
    EXPECT_EQ(audio().music_volume(), 0.0f);
    const double before = engine.time().time;
    seconds(1);
    EXPECT_EQ(engine.time().time, before);  // no scaled time passes while away

    focus.focus_gained();
    focus.focus_gained();
    EXPECT_FLOAT_EQ(engine.time_scale(), c.scale);
    EXPECT_FLOAT_EQ(audio().music_volume(), 1.0f);
    EXPECT_FLOAT_EQ(audio().effects_volume(), 1.0f);
  }
}

TEST_F(FocusLoss, WhatTheGameSetsWhileAwayIsWhatItComesBackTo) {
  load(kScene);
  seconds(0.1);
  engine.set_time_scale(0);  // frozen for a call, as the ringing phone does
  focus.focus_lost();
  engine.set_time_scale(1);  // the answered call ends on real time while we are away
  EXPECT_EQ(engine.time_scale(), 0.0f) << "still away: nothing runs";
  seconds(0.5);
  focus.focus_gained();
  EXPECT_FLOAT_EQ(engine.time_scale(), 1.0f) << "not the 0 it had when we left";
  const double before = engine.time().time;
  seconds(0.2);
  EXPECT_GT(engine.time().time, before);
}

TEST_F(FocusLoss, TheBackgroundHoldsThePauseAndSavesUntilTheAppComesBack) {
  load(kScene);
  seconds(0.1);
  ui::press(*engine.find_path("Canvas/Start"));
  seconds(1.5);
  ASSERT_TRUE(level_timer_running(engine));
  settings().defer_writes(true);
  settings().write_int("zr_test_background", 7);
  ASSERT_TRUE(settings().has_pending());

  focus.entered_background();
  focus.entered_background();  // reported twice: still one hold
  EXPECT_TRUE(focus.in_background());
  EXPECT_TRUE(engine.pause_held());
  EXPECT_EQ(engine.time_scale(), 0.0f);
  EXPECT_TRUE(active("Canvas/PausePanel")) << "the player finds the pause panel on return";
  EXPECT_EQ(audio().effects_volume(), 0.0f);
  EXPECT_FALSE(settings().has_pending()) << "saved before the phone may end the app";
  const double before = engine.time().time;
  seconds(1);
  EXPECT_EQ(engine.time().time, before);

  focus.entered_foreground();
  EXPECT_FALSE(focus.in_background());
  EXPECT_FLOAT_EQ(audio().effects_volume(), 1.0f);
  EXPECT_TRUE(active("Canvas/PausePanel"));
  ui::press(*engine.find_path("Canvas/PausePanel/Resume"));
  seconds(0.1);
  EXPECT_FALSE(engine.pause_held()) << "the background's hold went with the return";
  EXPECT_EQ(engine.time_scale(), 1.0f);
  EXPECT_TRUE(level_timer_running(engine));
  settings().defer_writes(false);
}

// The window turns SDL's app events into the background and foreground reports.
TEST(WindowAppEvents, BackgroundAndForegroundAreReportedOnce) {
  WindowConfig cfg;
  cfg.hidden = true;
  cfg.width = 320;
  cfg.height = 200;
  std::string err;
  auto window = Window::open(cfg, &err);
  if (!window) GTEST_SKIP() << "no window: " << err;
  int away = 0, back = 0;
  window->callbacks().on_background = [&] { ++away; };
  window->callbacks().on_foreground = [&] { ++back; };
  auto push = [](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  };
  push(SDL_APP_WILLENTERBACKGROUND);
  push(SDL_APP_DIDENTERBACKGROUND);
  window->pump_events();
  EXPECT_EQ(away, 1);
  EXPECT_TRUE(window->in_background());
  EXPECT_FALSE(window->focused());
  push(SDL_APP_WILLENTERFOREGROUND);
  push(SDL_APP_DIDENTERFOREGROUND);
  window->pump_events();
  EXPECT_EQ(back, 1);
  EXPECT_EQ(window->foreground_count(), 1);
  EXPECT_TRUE(window->focused());
  EXPECT_FALSE(window->context_lost()) << "a context that still works is kept";
  EXPECT_GT(window->pixels_per_mm(), 0.0f);
}

}  // namespace
}  // namespace zr
