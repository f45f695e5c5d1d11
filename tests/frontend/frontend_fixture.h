#pragma once
// The front end's scenes as a player meets them: the real scene files, the settings store
// fresh in memory, taps through the input system at a control's centre, keys as a keyboard
// sends them. Web pages are recorded instead of opened.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/setup.h"
#include "frontend/MenuExtras.h"
#include "game/register.h"
#include "platform/ads/recording_ads.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/core/log.h"
#include "platform/services/open_url.h"
#include "platform/store/settings.h"
#include "platform/ui/pointer.h"
#include "platform/ui/widgets.h"
#include "tests/support/scene_driver.h"

namespace zorvo::test {

class FrontendTest : public zr::test::SceneDriver {
 protected:
  FrontendTest() {
    register_game_components();
    zr::install_systems(engine, false);
    input = engine.add_system(std::make_unique<zr::InputSystem>(engine));
    zr::ui::set_screen_size({1280, 720});
    recording = &zr::use_recording_ads();
    MenuExtras::new_run();
    zr::set_url_launcher([this](const std::vector<std::string>& argv) {
      opened.push_back(argv.back());
      return true;
    });
  }
  ~FrontendTest() override { zr::set_url_launcher({}); }

  bool load(const std::string& scene) {
    std::string error;
    const bool ok = engine.load_scene_now(scene, &error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }
  // A finger down and up at the middle of a control, one frame apart.
  void tap(const std::string& path) {
    zr::Object* o = at(path);
    if (!o) return;
    ASSERT_TRUE(o->active()) << path << " is not shown";
    const zr::ScreenRect r = zr::ui::screen_rect(*o, zr::ui::screen_size());
    const zr::Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    ASSERT_EQ(zr::ui::pointer_target(zr::ui::hit_test(engine, c, zr::ui::screen_size())), o)
        << path << " is covered or not a control";
    input->pointer_down(1, c);
    frames(1);
    input->pointer_up(1, c);
    frames(1);
  }
  void key(const std::string& name) {
    input->key_down(name);
    frames(1);
    input->key_up(name);
    frames(1);
  }
  bool run_until_scene(const std::string& scene, double max_seconds) {
    return run_until([&] { return engine.scene_name() == scene; }, max_seconds);
  }
  static int32_t key_value(const char* k) { return zr::settings().read_int(k); }

  zr::InputSystem* input = nullptr;
  zr::RecordingAds* recording = nullptr;
  std::vector<std::string> opened;
};

}  // namespace zorvo::test
