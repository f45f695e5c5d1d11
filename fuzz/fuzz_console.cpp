// The console's command line on arbitrary lines, against a small scene, with an in-memory
// settings store, a URL opener that opens nothing and time commands capped to a few frames.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/console.h"
#include "game/register.h"
#include "platform/core/engine.h"
#include "platform/scene/scene_file.h"
#include "platform/core/log.h"
#include "platform/services/open_url.h"
#include "platform/store/settings.h"

namespace {

const char* kScene = R"({
  "templates": [{"name": "Cone", "position": [9, 9, 9], "children": [{"name": "Tip"}]}],
  "objects": [
  {"name": "Passenger", "components": [{"type": "Animator", "fields": {"controller": "animators/passenger.json"}}]},
  {"name": "Radio", "components": [{"type": "AudioSource", "fields": {"clip": "synth/horn", "loop": true}}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Go", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "hi"}}]}]},
  {"name": "Car", "tag": "Player", "position": [1, 2, 3], "children": [{"name": "Seat"}, {"name": "Wheel"}, {"name": "Wheel"}]}
]})";

// Commands that advance time run at most a few frames; the rest are left out.
bool allowed(const std::string& line) {
  std::istringstream in(line);
  std::string word, prev;
  while (in >> word) {
    if (word == "seconds" || word == "realseconds" || word == "hold" || word == "wait-until" || word == "load" ||
        word == "screenshot")
      return false;
    if (prev == "frames" && (word.size() != 1 || word[0] < '0' || word[0] > '5')) return false;
    prev = word;
  }
  return prev != "frames";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static zr::Engine* engine = [] {
    zr::log().set_echo_to_stderr(false);
    zr::route_engine_log();
    zorvo::register_game_components();
    zr::set_url_launcher([](const std::vector<std::string>&) { return true; });
    return new zr::Engine;
  }();
  zr::settings().open_in_memory();
  std::string error;
  if (!zr::load_scene_text(*engine, "scenes/console.json", kScene, &error)) __builtin_trap();
  zr::Console console(*engine);
  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  for (int n = 0; std::getline(lines, line) && n < 64; ++n)
    if (allowed(line)) console.run(line);
  zr::log().clear();
  return 0;
}
