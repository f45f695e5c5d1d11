// The gameplay scene's sounds checked from the developer console, as a developer would
// headless: the call scene rings and speaks, the rickshaw's engine follows the gas, the
// music plays on its own volume and everything but the ring waits in the call's freeze.
#include <gtest/gtest.h>

#include <sstream>

#include "app/console.h"
#include "app/setup.h"
#include "game/register.h"
#include "platform/core/engine.h"
#include "platform/store/settings.h"

namespace zr::test {
namespace {

TEST(SoundScene, TheGameplaySoundsFromTheConsole) {
  settings().open_in_memory();
  zorvo::register_game_components();
  Engine engine;
  install_systems(engine, false);
  Console console{engine};
  std::ostringstream out, err;
  const char* script = R"(
key Mode 0
key CurrentLevel 0
load Zorvo_Lastscene
realseconds 1
expect sound Sounds/Engine playing == false     # no engine before the driving screen
wait-until active Canvas/CallHUD1/CallButton == true 30s
expect sound Calls/CallScene1/Ring playing == true
press Canvas/CallHUD1/CallButton
wait-until active Canvas/CallHUD1/PassangerText == true 20s
expect sound Canvas/CallHUD1/PassangerText clip == audio/call1_voice.ogg
expect sound Canvas/CallHUD1/PassangerText playing == true
press Canvas/CallHUD1/Skip
wait-until active Canvas/StartButton/StartButton1 == true 60s
press Canvas/StartButton/StartButton1
wait-until sound Sounds/Engine playing == true 3s
expect sound Sounds/Engine pitch < 0.8
expect sound Music playing == true
expect sound Music music == true
wait-until timescale == 0 10s
realseconds 0.3
expect sound Music held == true
expect sound Sounds/Engine held == true
press Canvas/Phonebtn
wait-until timescale == 1 10s
realseconds 0.2
expect sound Music playing == true
hold Canvas/VehicleControls/Gas 3
expect sound Sounds/Engine pitch > 1.2
volume music 0.5
expect sound Music volume ~ 0.35
)";
  ASSERT_EQ(console.run_script_text("sounds.zs", script, out, err), 0) << err.str();
}

}  // namespace
}  // namespace zr::test
