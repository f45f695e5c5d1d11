#include "autopilot/demo.h"

#include <chrono>
#include <cstdio>

#include "gameplay/Modes.h"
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

// Watches one scene load of the gameplay scene and turns changes of its state into events.
class Watch {
 public:
  Watch(Engine& engine, DemoResult& result, std::ostream* out, double t0)
      : engine_(engine), result_(result), out_(out), t0_(t0) {}

  void reset_level() {
    manager_ = {};
    panels_ = {};
    had_pick_ = had_drop_ = false;
    complete_ = failed_ = false;
    passengers_ = -1;
    free_record_ = -1;
    fare_ = 0;
  }

  void poll(const Autopilot& pilot) {
    bind();
    if (pilot.start_taps() != start_taps_) {
      start_taps_ = pilot.start_taps();
      say("start pressed");
    }
    if (pilot.call_taps() != call_taps_) {
      call_taps_ = pilot.call_taps();
      say("cut-scene call answered");
    }
    if (pilot.phone_taps() != phone_taps_) {
      phone_taps_ = pilot.phone_taps();
      say("call answered");
    }
    if (const Zorvo_GameManager* m = manager_.get()) {
      if (passengers_ >= 0 && m->PassangerCount > passengers_) {
        ++result_.fares_dropped;
        say("fare " + std::to_string(m->PassangerCount) + " dropped");
      }
      passengers_ = m->PassangerCount;
      if (free_record_ >= 0 && m->FreeModeCount != free_record_) {
        ++result_.fares_dropped;
        say("fare " + std::to_string(fare_) + " dropped, next free-mode record " + std::to_string(m->FreeModeCount));
      }
      free_record_ = m->FreeModeCount;
    }
    const bool pick = engine_.find_with_tag(tags::PickPoint) != nullptr;
    const bool drop = engine_.find_with_tag(tags::DropPoint) != nullptr;
    if (pick && !had_pick_) say("fare " + std::to_string(fare_ + 1) + " waiting at the pick-up");
    if (!pick && had_pick_ && !drop) say("fare " + std::to_string(fare_ + 1) + " parked at the pick-up");
    if (drop && !had_drop_) {
      ++fare_;
      ++result_.fares_picked;
      say("fare " + std::to_string(fare_) + " picked up");
    }
    if (!drop && had_drop_) say("fare " + std::to_string(fare_) + " parked at the drop-off");
    had_pick_ = pick;
    had_drop_ = drop;

    const int32_t coins = save::coins();
    if (coins != coins_) {
      if (coins_ != kUnknown) say("coins " + std::to_string(coins));
      coins_ = coins;
    }
    if (!complete_ && shown(complete_panel_.get())) {
      complete_ = true;
      ++result_.levels_completed;
      say("level complete");
    }
    if (!failed_ && shown(fail_panel_.get())) {
      failed_ = true;
      result_.failed = true;
      say("level failed");
    }
  }

  void say(const std::string& what) {
    result_.events.push_back(what);
    if (!out_) return;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%8.2f s] ", engine_.time().time - t0_);
    *out_ << stamp << what << '\n' << std::flush;
  }

  bool complete() const { return complete_; }
  bool failed() const { return failed_; }
  Object* complete_panel() const { return complete_panel_.get(); }
  void start_coins() { coins_ = save::coins(); }

 private:
  static constexpr int32_t kUnknown = INT32_MIN;
  static bool shown(const Object* o) { return o && o->active(); }

  // The manager and the panels are found once per scene load (the handles tell when they
  // are gone).
  void bind() {
    if (!manager_) manager_ = Handle<Zorvo_GameManager>(engine_.find<Zorvo_GameManager>());
    if (!panels_) {
      Zorvo_GamePannels* p = engine_.find<Zorvo_GamePannels>();
      panels_ = Handle<Zorvo_GamePannels>(p);
      complete_panel_ = p ? p->Complete_Pannel : Handle<Object>();
      fail_panel_ = p ? p->Fail_Pannel : Handle<Object>();
    }
  }

  Engine& engine_;
  DemoResult& result_;
  std::ostream* out_;
  double t0_;
  Handle<Zorvo_GameManager> manager_;
  Handle<Zorvo_GamePannels> panels_;
  Handle<Object> complete_panel_, fail_panel_;
  bool had_pick_ = false, had_drop_ = false;
  bool complete_ = false, failed_ = false;
  int32_t passengers_ = -1, free_record_ = -1;
  int32_t coins_ = kUnknown;
  int fare_ = 0;
  int start_taps_ = 0, phone_taps_ = 0, call_taps_ = 0;
};

// The complete panel's button that leads to the next level: the one whose click calls Next.
Object* next_button(Object* panel) {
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
  Watch watch(engine, result, out, t0);
  watch.reset_level();
  watch.start_coins();
  if (options.mode == modes::career) {
    watch.say("career level " + std::to_string(save::current_level() + 1LL));
  } else {
    watch.say("free mode");
  }

  while (true) {
    engine.frame_seconds(options.frame_seconds);
    if (options.after_frame && !options.after_frame()) break;
    pilot.tick();
    watch.poll(pilot);
    if (watch.failed()) break;
    if (options.mode == modes::free && options.fares > 0 && result.fares_dropped >= options.fares) {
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
      watch.reset_level();
      watch.say("career level " + std::to_string(save::current_level() + 1LL));
    }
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
  const double x = r.wall_seconds > 0 ? r.real_seconds / r.wall_seconds : 0;
  std::snprintf(line, sizeof line, "simulated %.1f s (%.1f s of game time, %ld frames) in %.2f s: %.0fx real time",
                r.real_seconds, r.game_seconds, r.frames, r.wall_seconds, x);
  return line;
}

}  // namespace zorvo
