/*
 * Turns the command line into an Options value and holds the usage text. The words are read from
 * left to right; an option with a value takes the following word through a lambda that moves the
 * loop index, and numbers are checked before use. Options that contradict each other are refused
 * after the loop, so their order does not matter. The first problem ends parsing with a message,
 * and what earlier options set stays in the result, which therefore counts only when parsing
 * returned true.
 */
#include "app/options.h"

#include <charconv>
#include <cstdlib>

#include "platform/render/quality.h"

namespace zr {

namespace {
// The whole string must be a number: `12x` stops at the x and is refused, though *out already
// holds 12. An empty string, a leading space or plus sign, and a value too large for a long are
// refused as well.
bool to_long(const std::string& s, long* out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

std::string usage_text() {
  return "usage: zorvo [options]\n"
         "  --headless           run without a window or sound (tests, benchmarks, servers)\n"
         "  --demo               let the autopilot play a career level\n"
         "  --script FILE        run developer-console commands from FILE; exit 1 on the first failure\n"
         "  --scene NAME         start in scene NAME instead of the first scene of the build list\n"
         "  --frames N           stop after N frames\n"
         "  --data-dir DIR       keep settings and the log in DIR (default: $ZORVO_DATA_DIR or XDG data home)\n"
         "  --assets DIR         read the game's content from DIR (default: $ZORVO_ASSETS, assets/ beside\n"
         "                       the executable, or the installed ../share/zorvo/assets)\n"
         "  --windowed | --fullscreen | --size WxH   window options\n"
         "  --no-vsync           pace frames by the frame cap instead of the display\n"
         "  --fps-cap N          frame cap without vsync (default 120; 0: none)\n"
         "  --render-scale F     draw the 3D scene at F (0.25..1) of the window's resolution; auto:\n"
         "                       the frame rate picks it (default: the quality preset's; the settings'\n"
         "                       quality overrides all of these)\n"
         "  --quality NAME       Default (blob shadows, half scale) or High (the sun's shadow map, full scale)\n"
         "  --screenshot FILE    render offscreen and write the last frame as PNG (with --frames)\n"
         "  --replay FILE        play a recorded run again (headless with --headless) and check it matches\n"
         "  --record FILE        with --demo: write the demo's run as a recording to FILE\n"
         "  --bake-nav           bake the navmesh of --scene (default: the gameplay scene) into the file it names\n"
         "  --help, --version\n";
}

bool parse_options(const std::vector<std::string>& args, Options* o, std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i past the value so that the loop does not read it as an option. The next word is
    // taken whatever it looks like: `--scene --demo` asks for a scene named `--demo`.
    auto value = [&](std::string* out) {
      if (i + 1 >= args.size()) {
        *error = a + " needs a value";
        return false;
      }
      *out = args[++i];
      return true;
    };
    std::string v;
    // Switches only set their members. --bake-nav sets headless too, so main opens no window for
    // it.
    if (a == "--headless") o->headless = true;
    else if (a == "--demo") o->demo = true;
    else if (a == "--help" || a == "-h") o->help = true;
    else if (a == "--version") o->version = true;
    else if (a == "--windowed") o->windowed = true;
    else if (a == "--fullscreen") o->fullscreen = true;
    else if (a == "--no-vsync") o->vsync = false;
    else if (a == "--bake-nav") o->bake_nav = o->headless = true;
    else if (a == "--fps-cap") {
      long n = 0;
      if (!value(&v)) return false;
      if (!to_long(v, &n) || n < 0 || n > 1000) {
        *error = "--fps-cap needs frames per second (0..1000)";
        return false;
      }
      o->frame_cap = static_cast<double>(n);
    } else if (a == "--render-scale") {
      if (!value(&v)) return false;
      if (v == "auto") {
        o->auto_render_scale = true;
        continue;
      }
      char* end = nullptr;
      const float f = std::strtof(v.c_str(), &end);
      // The range is written as "not inside" so that NaN, which strtof can return, is refused:
      // both comparisons are false for it. `0.5x` is refused because end stops at the x.
      if (v.empty() || end != v.c_str() + v.size() || !(f >= 0.25f && f <= 1.0f)) {
        *error = "--render-scale needs a number from 0.25 to 1, or auto";
        return false;
      }
      // The last --render-scale wins: `auto` followed by `0.5` ends with auto off and the scale at
      // 0.5.
      o->auto_render_scale = false;
      o->render_scale = f;
    } else if (a == "--quality") {
      if (!value(&v)) return false;
      if (!find_quality_preset(v)) {
        *error = "--quality needs Default or High, not '" + v + "'";
        return false;
      }
      o->quality = v;
    } else if (a == "--script") {
      if (!value(&v)) return false;
      o->script = v;
    } else if (a == "--replay" || a == "--record") {
      if (!value(&v)) return false;
      if (v.empty()) {
        *error = a + " needs a file";
        return false;
      }
      (a == "--replay" ? o->replay : o->record) = v;
    } else if (a == "--scene") {
      if (!value(&v)) return false;
      o->scene = v;
    } else if (a == "--data-dir") {
      if (!value(&v)) return false;
      o->data_dir = v;
    } else if (a == "--assets") {
      if (!value(&v)) return false;
      if (v.empty()) {
        *error = "--assets needs a folder";
        return false;
      }
      o->assets = v;
    } else if (a == "--screenshot") {
      if (!value(&v)) return false;
      o->screenshot = v;
    } else if (a == "--frames") {
      if (!value(&v) ) return false;
      // Negative counts are refused because the callers read a negative frames member as no count
      // given. 0 is a valid count.
      if (!to_long(v, &o->frames) || o->frames < 0) {
        *error = "--frames needs a count";
        return false;
      }
    } else if (a == "--size") {
      if (!value(&v)) return false;
      const auto x = v.find('x');
      long w = 0, h = 0;
      // `1280x720` splits at index 4 into 1280 and 720. The split is at the first x, so
      // `1280x720x2` leaves `720x2`, which is no number. The upper bound also keeps both values
      // well inside int for the casts below.
      if (x == std::string::npos || !to_long(v.substr(0, x), &w) || !to_long(v.substr(x + 1), &h) || w < 64 ||
          h < 64 || w > 16384 || h > 16384) {
        *error = "--size needs WxH, e.g. 1280x720";
        return false;
      }
      o->width = static_cast<int>(w);
      o->height = static_cast<int>(h);
      o->size_given = true;
    } else {
      *error = "unknown option " + a;
      return false;
    }
  }
  // --bake-nav has set headless by now, so it is refused together with --screenshot here as well.
  if (o->screenshot && (o->headless || o->script)) {
    *error = "--screenshot draws the game, so it cannot be used with --headless or --script";
    return false;
  }
  if (o->replay && (o->demo || o->script || o->scene)) {
    *error = "--replay plays the recorded scene, so it cannot be used with --demo, --script or --scene";
    return false;
  }
  if (o->record && !o->demo) {
    *error = "--record writes the demo's run (game runs are recorded into the data folder by themselves)";
    return false;
  }
  if (o->windowed && o->fullscreen) {
    *error = "--windowed and --fullscreen cannot both be given";
    return false;
  }
  return true;
}

}  // namespace zr
