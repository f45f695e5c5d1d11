// A headless run plays the gameplay scene without ever loading SDL, SDL_mixer or the
// libraries under them (X11, Wayland, the sound servers): they are opened with a device.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/setup.h"
#include "game/register.h"
#include "platform/core/engine.h"
#include "platform/sdl/sdl_library.h"
#include "platform/store/settings.h"

namespace zr::test {
namespace {

bool mapped(const std::string& library) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find(library) != std::string::npos) return true;
  return false;
}

TEST(HeadlessLibraries, TheGameplaySceneLoadsAndPlaysWithoutSdl) {
  settings().open_in_memory();
  zorvo::register_game_components();
  Engine engine;
  install_systems(engine, false);
  std::string error;
  ASSERT_TRUE(engine.load_scene_now("Zorvo_Lastscene", &error)) << error;
  for (int i = 0; i < 120; ++i) engine.frame_seconds(1.0 / 60);
  EXPECT_FALSE(sdl_loaded());
  for (const char* library : {"libSDL2-2", "libSDL2_mixer", "libX11", "libwayland-client", "libpulse"})
    EXPECT_FALSE(mapped(library)) << library;

  // Asked for, it opens and answers.
  ASSERT_TRUE(sdl_library(&error)) << error;
  EXPECT_TRUE(sdl_loaded());
  EXPECT_TRUE(mapped("libSDL2-2"));
  EXPECT_STREQ(sdl().GetKeyName(SDLK_w), "W");
}

}  // namespace
}  // namespace zr::test
