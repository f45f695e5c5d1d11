// zorvo: the game. Headless runs (tests, scripts, the demo) use a fixed frame time and no
// devices; otherwise the game opens a window.
#include <cstdio>
#include <iostream>

#include "app/console.h"
#include "app/demo.h"
#include "app/options.h"
#include "app/setup.h"
#include "platform/core/engine.h"
#include "platform/services/log.h"
#include "platform/services/quit.h"
#include "platform/store/data_dir.h"

namespace {

int run_headless(zr::Engine& engine, const zr::Options& opt) {
  zr::Console console(engine);
  console.set_frame_seconds(opt.frame_seconds);
  if (opt.script) return console.run_script(*opt.script, std::cout, std::cerr);
  const long frames = opt.frames >= 0 ? opt.frames : 60 * 60;
  for (long i = 0; i < frames && !zr::quit_requested(); ++i) engine.frame_seconds(opt.frame_seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  zr::Options opt;
  std::string error;
  if (!zr::parse_options(args, &opt, &error)) {
    std::fprintf(stderr, "zorvo: %s\n%s", error.c_str(), zr::usage_text().c_str());
    return 2;
  }
  if (opt.help) {
    std::fputs(zr::usage_text().c_str(), stdout);
    return 0;
  }
  if (opt.version) {
    std::puts("zorvo 0.1.0");
    return 0;
  }
  zr::open_user_data(zr::default_data_dir(opt.data_dir ? std::optional<std::string_view>(*opt.data_dir) : std::nullopt));
  zr::register_all_components();
  zr::Engine engine;
  zr::install_systems(engine, !opt.headless);
  if (opt.demo && opt.headless) return zr::run_demo_command(engine, opt);
  if (opt.scene) {
    if (!engine.load_scene_now(*opt.scene, &error)) {
      std::fprintf(stderr, "zorvo: %s\n", error.c_str());
      return 1;
    }
  } else if (!opt.script && !engine.build_list().empty()) {
    engine.load_scene_now(engine.build_list().front(), &error);
  }
  return run_headless(engine, opt);
}
