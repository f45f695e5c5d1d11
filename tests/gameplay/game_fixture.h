#pragma once
// A gameplay engine for tests: every component class registered, the engine's systems
// installed (no devices), a fresh in-memory settings store and log per test.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/setup.h"
#include "game/register.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/Zorvo_GamePannels.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/scene_file.h"
#include "platform/store/settings.h"
#include "platform/ui/pointer.h"
#include "platform/ui/widgets.h"
#include "presentation/ArrowDirection.h"
#include "tests/support/scene_driver.h"

namespace zorvo::test {

class GameFixture : public zr::test::SceneDriver {
 protected:
  GameFixture() {
    zorvo::register_game_components();
    zr::install_systems(engine, false);
  }

  // Loads scene text now; fails the test on a bad file.
  void load_text(const std::string& text) {
    std::string error;
    ASSERT_TRUE(zr::load_scene_text(engine, "scenes/fixture.json", text, &error)) << error;
  }
  void load_game_scene() {
    std::string error;
    ASSERT_TRUE(engine.load_scene_now("Zorvo_Lastscene", &error)) << error;
  }

  bool active(const std::string& path) {
    zr::Object* o = at(path);
    return o && o->active();
  }
  // A tap on a control, as a touch or the console gives it.
  void tap(const std::string& path) {
    if (zr::Object* o = at(path)) zr::ui::press(*o);
  }

  // Log lines equal to text, and lines holding part.
  static int lines_equal(std::string_view text) {
    int n = 0;
    for (const std::string& line : zr::log().lines()) n += line == text;
    return n;
  }
  static int lines_holding(std::string_view part) {
    int n = 0;
    for (const std::string& line : zr::log().lines()) n += line.find(part) != std::string::npos;
    return n;
  }

  Zorvo_GameManager* manager() { return Zorvo_GameManager::Instance(); }
  Zorvo_GamePannels* panels() { return Zorvo_GamePannels::instance(); }
  std::string timer_text() {
    auto* p = panels();
    return p && p->Timer ? p->Timer->text : std::string("<no timer label>");
  }
};

}  // namespace zorvo::test
