// zorvo: the game. Headless runs (tests, scripts, the demo) use a fixed frame time and no
// devices; otherwise the game opens a window.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/console.h"
#include "app/demo_command.h"
#include "app/bake_nav.h"
#include "app/options.h"
#include "app/replay_command.h"
#include "app/run_capture.h"
#include "app/setup.h"
#include "app/windowed.h"
#include "frontend/house_ads_setup.h"
#include "game/register.h"
#include "gameplay/SettingsPanel.h"
#include "platform/core/engine.h"
#include "platform/scene/assets.h"
#include "platform/core/log.h"
#include "platform/services/heap.h"
#include "platform/services/quit.h"
#include "platform/store/data_dir.h"
#include "platform/store/settings.h"
#include "platform/input/key_bindings.h"
#include "platform/replay/run_files.h"
#include "platform/window/window.h"

namespace {

int run_headless(zr::Engine& engine, const zr::Options& opt) {
  zr::Console console(engine);
  console.set_frame_seconds(opt.frame_seconds);
  if (opt.script) return console.run_script(*opt.script, std::cout, std::cerr);
  const long frames = opt.frames >= 0 ? opt.frames : 60 * 60;
  for (long i = 0; i < frames && !zr::quit_requested(); ++i) engine.frame_seconds(opt.frame_seconds);
  return 0;
}

// A headless demo's world is thrown away whole: tearing down a city of objects one by one,
// and the physics world under it, costs more than the rest of the exit. What outlives the
// process is settled first: the settings are committed and closed, the log file and the
// output flushed.
[[noreturn]] void leave_without_teardown(int code) {
  zr::settings().close();
  zr::log().close_file();
  std::cout.flush();
  std::fflush(nullptr);
  std::_Exit(code);
}

// Headless runs load whole scenes as fast as they can: their heap grows in huge pages. A
// window keeps small pages, which hold its memory budget.
void use_huge_pages() {
  constexpr std::size_t kSpan = 256u << 20;
  const auto heap = zr::reserve_huge_page_heap(kSpan);
  if (heap.bytes())
    zr::log().log("heap: " + std::to_string(heap.bytes() >> 20) + " MB marked for huge pages");
  else
    zr::log().log("heap: small pages (" + heap.note + ")");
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
    std::printf("zorvo %s\n", zr::kGameVersion);
    return 0;
  }
  const auto data_dir =
      zr::default_data_dir(opt.data_dir ? std::optional<std::string_view>(*opt.data_dir) : std::nullopt);
  zr::open_user_data(data_dir);
  if (opt.assets) zr::set_assets_dir(*opt.assets);
  if (zr::assets_dir().empty()) return 1;  // the log names every place that was looked at
  zorvo::register_game_components();
  zr::WindowedGame game;  // before the engine: the renderer needs the window's GL context until it goes
  zr::Engine engine;
  bool windowed = false;
  // Scripts are tests: they stay headless. Everything else plays in a window if it can.
  if (!opt.headless && !opt.script) {
    windowed = game.open(engine, opt, data_dir, &error);
    if (!windowed && opt.screenshot) {
      std::fprintf(stderr, "zorvo: cannot render the screenshot: %s\n", error.c_str());
      return 1;
    }
    if (!windowed) std::fprintf(stderr, "zorvo: no window (%s); running headless\n", error.c_str());
  }
  if (!windowed) use_huge_pages();
  zr::install_systems(engine, windowed && !opt.screenshot);
  if (opt.bake_nav) return zr::bake_nav_command(engine, opt.scene.value_or("Zorvo_Lastscene"));
  if (opt.replay && !windowed) leave_without_teardown(zr::run_replay_command(engine, opt));
  if (opt.replay) {
    // In a window the run's end stays on screen, the game going on, until the window closes.
    const int code = zr::run_replay_command(engine, opt, [&game] { return game.pump(); });
    while (game.pump()) engine.frame_seconds(opt.frame_seconds);
    return code;
  }
  if (opt.demo && !windowed) leave_without_teardown(zr::run_demo_command(engine, opt));
  // In a window the demo plays at the speed of the eye, drawing every frame.
  if (opt.demo) return zr::run_demo_command(engine, opt, [&game] { return game.pump(); });
  // A game run shows our own offline promotions; scripts keep the recording service.
  if (!opt.script) zorvo::fe::install_house_ads();
  // The player's volumes and graphics choices from the first screen on (the gameplay scene
  // applies them again when it starts).
  if (!opt.script) zorvo::apply_saved_settings(engine);
  if (opt.scene) {
    if (!engine.load_scene_now(*opt.scene, &error)) {
      std::fprintf(stderr, "zorvo: %s\n", error.c_str());
      return 1;
    }
  } else if (!opt.script && !engine.build_list().empty()) {
    if (!engine.load_scene_now(engine.build_list().front(), &error)) {
      std::fprintf(stderr, "zorvo: %s\n", error.c_str());
      return 1;
    }
  }
  // Every run of a level played in the window is recorded into the data folder.
  zr::RunCapture* capture = nullptr;
  if (windowed) {
    zr::RunCapture::Config rc;
    rc.data_dir = data_dir;
    rc.pixels_per_mm = game.window()->pixels_per_mm();
    capture = engine.add_system(std::make_unique<zr::RunCapture>(engine, rc));
#ifndef __EMSCRIPTEN__
    // "Watch replay" on the result panels plays the run just finished between two frames
    // (its own loop of frames: a browser's page cannot wait in one, so it has none there).
    static bool watch_wanted = false, stop_watching = false;
    zr::replay::set_watch_handler(
        {[capture] { return capture->last_run_watchable() && !zr::settings().path().empty(); },
         [] { watch_wanted = true; }});
    game.set_key_listener([](const std::string& key) {
      if (zr::action_has_key("back", key)) stop_watching = true;
    });
    game.set_between_frames([&engine, &game, capture] {
      if (!watch_wanted) return;
      watch_wanted = stop_watching = false;
      zr::watch_in_window(engine, *capture, game, &stop_watching);
    });
#endif
  }
  if (windowed) {
    const int code = game.run();
    capture->end_run();
    return code;
  }
  return run_headless(engine, opt);
}
