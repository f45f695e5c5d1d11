#pragma once
// The command line of the zorvo executable.
#include <optional>
#include <string>
#include <vector>

namespace zr {

struct Options {
  bool headless = false;
  bool demo = false;
  bool help = false;
  bool version = false;
  bool windowed = false;
  bool fullscreen = false;
  int width = 1280, height = 720;
  bool size_given = false;                // --size: else the size saved last time, or the display's
  bool vsync = true;                      // --no-vsync: the frame cap paces frames instead
  double frame_cap = 120;                 // frames per second when vsync is off or refused
  float render_scale = 0;                 // 3D scene resolution against the window's (UI stays sharp); 0: the preset's
  bool auto_render_scale = false;         // --render-scale auto: the frame rate picks it
  std::string quality = "Default";        // a quality preset: "Default" or "High"
  std::optional<std::string> script;
  std::optional<std::string> data_dir;
  std::optional<std::string> assets;      // the asset root, ahead of $ZORVO_ASSETS and the usual places
  std::optional<std::string> scene;       // start here instead of build index 0
  std::optional<std::string> screenshot;  // render offscreen and write the last frame
  std::optional<std::string> replay;      // play this recorded run again
  std::optional<std::string> record;      // the demo's run goes to this file
  bool bake_nav = false;                  // bake the scene's navmesh and write its file, then exit
  long frames = -1;                       // stop after this many frames (-1: run on)
  double frame_seconds = 1.0 / 60;        // headless fixed frame time
};

// Parses argv; returns false with a message for a bad command line.
bool parse_options(const std::vector<std::string>& args, Options* out, std::string* error);
std::string usage_text();

}  // namespace zr
