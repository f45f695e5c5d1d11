// The settings' graphics quality reaches the renderer: Auto hands the render scale to the
// frame-rate adjuster, a fixed quality takes it back at its own scale.
#include <gtest/gtest.h>

#include "game/register.h"
#include "gameplay/SettingsKeys.h"
#include "gameplay/SettingsPanel.h"
#include "platform/core/engine.h"
#include "platform/render/render_system.h"
#include "platform/store/settings.h"
#include "platform/window/window.h"

namespace zr {
namespace {

TEST(RenderQualitySetting, AutoTurnsTheAdjusterOnAndAFixedQualityOff) {
  settings().open_in_memory();
  zorvo::register_game_components();
  WindowConfig cfg;
  cfg.hidden = true;
  cfg.width = 320;
  cfg.height = 200;
  std::string err;
  auto window = Window::open(cfg, &err);
  if (!window) GTEST_SKIP() << "no window: " << err;
  {
    Engine engine;
    auto rs = RenderSystem::create(engine, *window, &err);
    ASSERT_TRUE(rs) << err;
    RenderSystem* system = engine.add_system(std::move(rs));
    namespace sk = zorvo::settings_keys;

    settings().write_int(sk::Quality, int32_t(zorvo::Quality::Auto));
    zorvo::apply_saved_settings(engine);
    EXPECT_TRUE(system->auto_scale());
    EXPECT_FLOAT_EQ(system->auto_scaler().scale(), system->render_scale()) << "it starts where the scale is";

    settings().write_int(sk::Quality, int32_t(zorvo::Quality::Low));
    zorvo::apply_saved_settings(engine);
    EXPECT_FALSE(system->auto_scale());
    EXPECT_FLOAT_EQ(system->render_scale(), zorvo::quality_render_scale(zorvo::Quality::Low));
  }
  settings().open_in_memory();
}

}  // namespace
}  // namespace zr
