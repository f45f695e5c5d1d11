/*
 * Plays the game unattended and sums up how it went. The chosen mode and level go into the
 * settings store before the scene loads; after that a single loop advances the engine by a frame,
 * lets the pilot work the buttons and has the watch turn state changes into events and counters.
 * Those counters decide whether the loop ends or moves on to the next level. The exit code stays
 * at its failing default unless the wanted fares or levels are reached.
 */
#include "autopilot/demo.h"

#include <chrono>
#include <cstdio>

#include "autopilot/event_watch.h"
#include "gameplay/SaveKeys.h"
#include "gameplay/Tags.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/Zorvo_GamePannels.h"
#include "platform/core/engine.h"
#include "platform/core/events.h"
#include "platform/ui/pointer.h"
#include "platform/ui/widgets.h"

namespace zorvo {

using namespace zr;

namespace {

// The complete panel's button that leads to the next level: the one whose click calls Next.
Object* next_button(Object* panel) {
  // Searches depth first, the panel itself before its children, without looking at whether they
  // are active.
  if (!panel) return nullptr;
  if (const Button* b = panel->get<Button>())
    for (const EventCall& call : b->on_click.calls())
      if (call.op && call.op->name == "Next") return panel;
  for (size_t i = 0; i < panel->child_count(); ++i)
    if (Object* o = next_button(panel->child(i))) return o;
  return nullptr;
}

}  // namespace

DemoResult run_demo(Engine& engine, const DemoOptions& options, std::ostream* out) {
  DemoResult result;
  // Started before the scene load, so wall_seconds includes loading; the simulated totals count
  // from the baselines taken after it.
  const auto wall0 = std::chrono::steady_clock::now();
  save::write(keys::Mode, options.mode);
  if (options.level >= 0) save::write(keys::CurrentLevel, options.level);
  if (!engine.load_scene_now(options.scene, &result.error)) {
    if (out) *out << "demo: " << result.error << '\n';
    return result;
  }
  const double t0 = engine.time().time;
  const double real0 = engine.time().real_time;
  const long frame0 = engine.time().frame_count;
  Autopilot pilot(engine, options.autopilot);
  EventWatch watch(engine, result, out, t0);
  watch.reset_level();
  // With the present balance as baseline, a change in the very first frame is already reported.
  watch.start_coins();
  // Career levels complete and lead on to the next; the free ring goes on until enough
  // fares are served.
  const bool endless = !GameMode::of(options.mode).completes();
  if (endless) {
    watch.say("free mode");
  } else {
    // Level 0 prints as career level 1; the sum is 64-bit, so it cannot overflow.
    watch.say("career level " + std::to_string(save::current_level() + 1LL));
  }

  while (true) {
    engine.frame_seconds(options.frame_seconds);
    if (options.after_frame && !options.after_frame()) break;
    pilot.tick();
    // Polled after the tick, so taps made in this frame are reported in it.
    watch.poll({pilot.start_taps(), pilot.phone_taps(), pilot.call_taps()});
    if (watch.failed()) break;
    // With fares at 0 or below, free mode has no fare target.
    if (endless && options.fares > 0 && result.fares_dropped >= options.fares) {
      result.exit_code = 0;
      break;
    }
    if (watch.complete()) {
      if (result.levels_completed >= options.levels) {
        result.exit_code = 0;
        break;
      }
      // On to the next level the way a player goes: the panel's NEXT button.
      Object* next = next_button(watch.complete_panel());
      if (!next) {
        watch.say("no NEXT button on the complete panel");
        break;
      }
      pilot.release_all();
      ui::press(*next);
      engine.frame_seconds(options.frame_seconds);  // the reload happens at the end of this frame
      // Without this, complete() would stay true and the next pass would look for NEXT again.
      watch.reset_level();
      watch.say("career level " + std::to_string(save::current_level() + 1LL));
    }
    // Measured in unscaled time, so the limit also runs out while the game's clock is frozen.
    if (engine.time().real_time - real0 > options.time_limit) {
      result.timed_out = true;
      watch.say("time limit reached");
      break;
    }
  }
  pilot.release_all();
  result.frames = engine.time().frame_count - frame0;
  result.game_seconds = engine.time().time - t0;
  result.real_seconds = engine.time().real_time - real0;
  result.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  return result;
}

std::string demo_speed_line(const DemoResult& r) {
  char line[200];
  // 90 simulated seconds in 1.5 wall seconds give 60x; no measured wall time gives 0.
  const double x = r.wall_seconds > 0 ? r.real_seconds / r.wall_seconds : 0;
  std::snprintf(line, sizeof line, "simulated %.1f s (%.1f s of game time, %ld frames) in %.2f s: %.0fx real time",
                r.real_seconds, r.game_seconds, r.frames, r.wall_seconds, x);
  return line;
}

}  // namespace zorvo
