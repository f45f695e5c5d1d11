// The scene loader on arbitrary text, with every game component registered: a bad file
// must give an error, never a crash. The scene is only built, not run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/register.h"
#include "platform/core/engine.h"
#include "platform/scene/scene_file.h"
#include "platform/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static zr::Engine* engine = [] {
    zr::log().set_echo_to_stderr(false);
    zr::route_engine_log();
    zorvo::register_game_components();
    return new zr::Engine;
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  zr::load_scene_text(*engine, "scenes/fuzz.json", text, &error);
  zr::load_scene_text(*engine, "scenes/empty.json", R"({"objects": []})", &error);
  zr::log().clear();
  return 0;
}
