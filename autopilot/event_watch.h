#pragma once
// The game's events as the demo prints them ("[   41.20 s] fare 1 picked up"), read off the
// game's state after a frame: the manager's fare counters, the zones laid out, the result
// panels and the coin balance in the settings store. The demo and a replay print the same
// lines at the same times.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "autopilot/demo.h"
#include "gameplay/SaveKeys.h"
#include "gameplay/Tags.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/Zorvo_GamePannels.h"
#include "platform/core/engine.h"

namespace zorvo {

// Taps on the start, phone and cut-scene call buttons so far (the autopilot's, or a
// replay's clicks on those controls).
struct TapCounts {
  int start = 0, phone = 0, call = 0;
};

// Watches one scene load of the gameplay scene and turns changes of its state into events.
class EventWatch {
 public:
  EventWatch(zr::Engine& engine, DemoResult& result, std::ostream* out, double t0)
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

  void poll(const TapCounts& taps) {
    bind();
    if (taps.start != start_taps_) {
      start_taps_ = taps.start;
      say("start pressed");
    }
    if (taps.call != call_taps_) {
      call_taps_ = taps.call;
      say("cut-scene call answered");
    }
    if (taps.phone != phone_taps_) {
      phone_taps_ = taps.phone;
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
    // The zones leave with their scene: a run left for the menu did not park anywhere.
    if (!manager_) return;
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
  zr::Object* complete_panel() const { return complete_panel_.get(); }
  void start_coins() { coins_ = save::coins(); }

 private:
  static constexpr int32_t kUnknown = INT32_MIN;
  static bool shown(const zr::Object* o) { return o && o->active(); }

  // The manager and the panels are found once per scene load (the handles tell when they
  // are gone).
  void bind() {
    if (!manager_) manager_ = zr::Handle<Zorvo_GameManager>(engine_.find<Zorvo_GameManager>());
    if (!panels_) {
      Zorvo_GamePannels* p = engine_.find<Zorvo_GamePannels>();
      panels_ = zr::Handle<Zorvo_GamePannels>(p);
      complete_panel_ = p ? p->Complete_Pannel : zr::Handle<zr::Object>();
      fail_panel_ = p ? p->Fail_Pannel : zr::Handle<zr::Object>();
    }
  }

  zr::Engine& engine_;
  DemoResult& result_;
  std::ostream* out_;
  double t0_;
  zr::Handle<Zorvo_GameManager> manager_;
  zr::Handle<Zorvo_GamePannels> panels_;
  zr::Handle<zr::Object> complete_panel_, fail_panel_;
  bool had_pick_ = false, had_drop_ = false;
  bool complete_ = false, failed_ = false;
  int32_t passengers_ = -1, free_record_ = -1;
  int32_t coins_ = kUnknown;
  int fare_ = 0;
  int start_taps_ = 0, phone_taps_ = 0, call_taps_ = 0;
};


}  // namespace zorvo
