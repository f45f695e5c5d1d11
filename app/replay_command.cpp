/*
 * Sets the engine up as a recording's header describes, lets a Replayer feed it the recorded
 * inputs step by step, and reports whether it ended in the same state. The command line's entry
 * point and the window's each read the file and then go through replay_run. The order there
 * matters: store, vehicle values and screen size go in before the scene loads, the clock after it,
 * and then the player is loaded. An EventWatch turns what happens into event lines, fed with the
 * counts a TapCounter collects.
 */
#include "app/replay_command.h"

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <iostream>

#include "app/options.h"
#include "app/run_capture.h"
#include "app/windowed.h"
#include "autopilot/event_watch.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/modes/game_mode.h"
#include "gameplay/run_state.h"
#include "passengers/CutScene1.h"
#include "passengers/CutScene2.h"
#include "passengers/CutScene3.h"
#include "passengers/CutScene4.h"
#include "passengers/CutScene5.h"
#include "passengers/CutScene6.h"
#include "passengers/CutScene7.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/replay/replayer.h"
#include "platform/store/settings.h"
#include "platform/ui/pointer.h"
#include "platform/ui/widgets.h"

namespace zr {

namespace {

std::vector<const zorvo::CutSceneBase*> cut_scenes(const Engine& e) {
  using namespace zorvo;
  return {e.find<CutScene1>(), e.find<CutScene2>(), e.find<CutScene3>(), e.find<CutScene4>(),
          e.find<CutScene5>(), e.find<CutScene6>(), e.find<CutScene7>()};
}

// Counts clicks on the controls whose taps the demo reports, so a replay says the same.
class TapCounter : public ui::InputTap {
 public:
  explicit TapCounter(Engine& engine) : engine_(engine) { ui::set_input_tap(this); }
  ~TapCounter() override {
    // Clears the slot only while it still holds this counter, so a tap set later by someone else
    // stays.
    if (ui::input_tap() == this) ui::set_input_tap(nullptr);
  }
  const zorvo::TapCounts& taps() const { return taps_; }

  void pressed(Object& control, const PointerEvent&, bool down, bool click) override {
    // A tap counts once, at the release that completes a click; the press, and a release that is
    // no click, add nothing.
    if (down || !click) return;
    const auto* m = engine_.find<zorvo::Zorvo_GameManager>();
    if (!m) return;
    // StartButton1 is a Button, so it is compared through its object; a click on it or on
    // start_btn adds to the same count.
    const zr::Button* start = m->StartButton1.get();
    if ((start && &control == &start->object()) || &control == m->start_btn.get()) {
      ++taps_.start;
    } else if (&control == m->Phonebtn.get()) {
      ++taps_.phone;
    } else {
      for (const zorvo::CutSceneBase* scene : cut_scenes(engine_))
        if (scene && &control == scene->CallButton.get()) ++taps_.call;
    }
  }
  void slid(Object&, float) override {}

 private:
  Engine& engine_;
  zorvo::TapCounts taps_;
};

void say_level(zorvo::EventWatch& watch, const replay::Header& h) {
  const zorvo::GameMode& mode = zorvo::GameMode::of(h.mode);
  // Levels are stored from 0 and shown from 1, so a stored 2 is printed as level 3; 1LL widens the
  // sum so that the largest 32-bit level cannot overflow.
  if (zorvo::GameMode::exists(h.mode) && mode.completes())
    watch.say(std::string(mode.name()) + " level " + std::to_string(h.level + 1LL));
  else
    watch.say("free mode");
}

}  // namespace

ReplayResult replay_run(Engine& engine, const replay::Recording& rec, std::ostream* out, const ReplayOptions& options) {
  ReplayResult result;
  result.hashes = rec.hashes.size();
  // The first reason to refuse is the one kept. Both checks come before anything is touched, so
  // such a refusal leaves the engine and the settings as they were.
  if (options.check_build) result.error = replay::build_mismatch(rec.header.build, this_build());
  if (result.error.empty() && !rec.not_replayable.empty()) result.error = "this run cannot be replayed: " + rec.not_replayable;
  if (!result.error.empty()) {
    result.refused = true;
    return result;
  }
  const auto wall0 = std::chrono::steady_clock::now();
  // A throw-away store: what the run began with, and nothing of it outlives the replay.
  settings().open_in_memory();
  for (const replay::SavedKey& k : rec.header.keys) settings().write_int(k.key, k.value);
  apply_vehicle_values(engine, rec.header.values);
  if (rec.header.viewport_width > 0 && rec.header.viewport_height > 0)
    ui::set_screen_size(Vec2(float(rec.header.viewport_width), float(rec.header.viewport_height)));
  // A failed load also counts as refused, but the in-memory store is already open by now; a caller
  // that needs its own store has to reopen it.
  if (!engine.load_scene_now(rec.header.scene, &result.error)) {
    result.refused = true;
    return result;
  }
  const replay::ClockStart& c = rec.header.clock;
  engine.restore_clock({c.real, c.scaled, c.fixed, c.accumulator, c.time_scale, c.held});
  if (options.before_first_frame) options.before_first_frame(engine);

  // One player per engine, loaded afresh for each replay.
  auto* player = engine.system<replay::Replayer>();
  if (!player) player = engine.add_system(std::make_unique<replay::Replayer>(engine));
  // The same hash function RunCapture gives the recorder; the two must stay the same or the hashes
  // cannot be compared.
  player->load(rec, [&engine] { return zorvo::run::state_hash(engine); });
  FocusPause focus(engine);
  // Losing focus can open the pause panel or hold the clock, which changes the run, so recorded
  // window events go through the same FocusPause calls as live ones.
  player->set_window_events([&focus](replay::InputKind k) {
    if (k == replay::InputKind::focus_lost) focus.focus_lost();
    else if (k == replay::InputKind::focus_gained) focus.focus_gained();
    else if (k == replay::InputKind::background) focus.entered_background();
    else if (k == replay::InputKind::foreground) focus.entered_foreground();
  });
  TapCounter counter(engine);
  // Game time as the run's events count it, from the restored clock; the engine's time
  // fields catch up with it at the first frame, so the opening line is stamped 0 apart.
  const double t0 = nanos_to_seconds(engine.clock().scaled_time());
  const double real0 = nanos_to_seconds(engine.clock().real_time());
  {
    zorvo::EventWatch opening(engine, result.events, out, engine.time().time);
    say_level(opening, rec.header);
  }
  zorvo::EventWatch watch(engine, result.events, out, t0);
  watch.reset_level();
  watch.start_coins();
  player->begin();
  for (bool more = true; more;) {
    more = player->step();
    watch.poll(counter.taps());
    if (options.after_frame && !options.after_frame()) break;
  }
  result.frames = player->frames_played();
  result.first_different_second = player->first_different_second();
  result.error = player->problem();
  result.matches = result.error.empty() && player->end_matches();
  result.events.frames = result.frames;
  result.events.game_seconds = engine.time().time - t0;
  result.events.real_seconds = nanos_to_seconds(engine.clock().real_time()) - real0;
  result.events.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  return result;
}

void watch_in_window(Engine& engine, RunCapture& capture, WindowedGame& game, const bool* stop) {
  const replay::ReadResult file = replay::read_file(capture.last_file());
  // Taken now because replay_run swaps the store for one in memory; without a path there would be
  // nothing to reopen afterwards, so nothing is played.
  const std::filesystem::path store = settings().path();
  if (!file.recording || store.empty()) {
    log_line("replay: nothing to watch" + (file.error.empty() ? std::string() : ": " + file.error));
    return;
  }
  InputSystem* input = engine.system<InputSystem>();
  if (input) input->set_ignore_input(true);
  // Must come before replay_run, whose scene load would otherwise begin a new recording in
  // scene_loaded.
  capture.set_paused(true);
  ReplayOptions options;
  // The flag is read again after each frame, so the pointer must stay valid for the whole replay.
  options.after_frame = [&game, stop] { return game.pump() && !*stop; };
  const ReplayResult r = replay_run(engine, *file.recording, nullptr, options);
  if (!r.matches && !*stop) log_line("replay: " + (r.error.empty() ? std::string("stopped") : r.error));
  // The player's store is back before the menu is asked for, so the menu and the keys
  // scene_unloading saves are read from it and not from the replay's.
  settings().open(store);
  capture.set_paused(false);
  if (input) input->set_ignore_input(false);
  engine.load_scene("Zorvo_Main");
}

int run_replay_command(Engine& engine, const Options& options, std::function<bool()> after_frame) {
  const replay::ReadResult file = replay::read_file(*options.replay);
  if (!file.recording) {
    std::fprintf(stderr, "zorvo: %s\n", file.error.c_str());
    return 2;
  }
  ReplayOptions ro;
  ro.after_frame = std::move(after_frame);
  const ReplayResult r = replay_run(engine, *file.recording, &std::cout, ro);
  if (r.refused) {
    std::fprintf(stderr, "zorvo: %s: %s\n", options.replay->c_str(), r.error.c_str());
    return 2;
  }
  std::cout << demo_speed_line(r.events) << '\n';
  if (!r.matches) {
    std::cout << "replay: went another way than the recording: " << r.error << '\n';
    return 1;
  }
  std::cout << "replay: matches the recording (" << r.frames << " frames, " << r.hashes
            << " state hashes and the end state)\n";
  return 0;
}

}  // namespace zr
