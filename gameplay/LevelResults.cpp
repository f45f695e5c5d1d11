/*
 * Measures a run and fills the result texts when the level completes. Updates before driving note
 * the clock's full time and show the star bands beside the start button; updates while the timer
 * runs add up driving seconds. Late updates wait for the panels to report completion, then work
 * out time and stars, record them and write the texts once. The replay buttons are refreshed for
 * as long as the level stands completed or failed.
 */
#include "gameplay/LevelResults.h"

#include <algorithm>

#include "gameplay/SaveKeys.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/Zorvo_GamePannels.h"
#include "gameplay/fare_queries.h"
#include "gameplay/fare_session.h"
#include "gameplay/level_results.h"
#include "gameplay/modes/game_mode.h"
#include "platform/core/engine.h"
#include "platform/replay/run_files.h"
#include "platform/ui/widgets.h"

namespace zorvo {

namespace {
void set_text(const zr::Handle<zr::Text>& t, const std::string& s) {
  if (zr::Text* text = t.get()) text->text = s;
}
}  // namespace

void LevelResults::describe(zr::ClassBuilder<LevelResults>& c) {
  c.field("RunTime", &LevelResults::RunTime)
      .field("Stars", &LevelResults::Stars)
      .field("Best", &LevelResults::Best)
      .field("Pay", &LevelResults::Pay)
      .field("NewBest", &LevelResults::NewBest)
      .field("StarBands", &LevelResults::StarBands)
      .field("WatchComplete", &LevelResults::WatchComplete)
      .field("WatchFail", &LevelResults::WatchFail)
      .op("WatchReplay", &LevelResults::WatchReplay);
}

void LevelResults::start() {
  // Kept so that the result can tell the coins gained during this run from those already saved.
  road_coins_at_start_ = save::read(keys::Total_Currency);
  set_active(NewBest, false);
  set_active(WatchComplete, false);
  set_active(WatchFail, false);
}

void LevelResults::update() {
  Zorvo_GameManager* m = engine().find<Zorvo_GameManager>();
  if (!m) return;
  const GameMode& mode = m->mode();
  if (!driving_) {
    // Latches on the first frame the timer runs and is not cleared here, so a later pause neither
    // brings the bands back nor overwrites level_time_ with a partly spent clock.
    driving_ = m->TimeCount;
    // A clock's whole time, before it first runs.
    if (!driving_)
      if (const float* clock = mode.clock(*m)) level_time_ = *clock;
    // The bands show with the start button, and go when driving begins.
    const zr::Button* start = m->StartButton1.get();
    // Either of the manager's two start buttons counts, and either may be missing.
    const bool start_shown = (start && start->object().active()) || (m->start_btn && m->start_btn->active());
    if (zr::Text* t = StarBands.get()) {
      // The text is built once, while still empty. A mode without bands leaves it empty, and the
      // object then stays hidden.
      if (start_shown && !driving_ && t->text.empty()) show_bands();
      t->object().set_active(start_shown && !driving_ && !t->text.empty());
    }
  }
  if (m->TimeCount) driving_seconds_ += engine().delta_time();
}

void LevelResults::late_update() {
  const Zorvo_GamePannels* p = FareSession::of(engine()).panels();
  if (!p) return;
  // shown_ keeps the run from being recorded again on each later frame.
  if (p->level_completed() && !shown_) show_result();
  // The run's recording is written once the frame that ended it is over: look again.
  if (p->level_completed()) set_active(WatchComplete, zr::replay::can_watch_last_run());
  if (p->level_failed()) set_active(WatchFail, zr::replay::can_watch_last_run());
}

// Leaves the text untouched when the mode has no bands; a stored best is added only behind
// existing bands.
void LevelResults::show_bands() {
  Zorvo_GameManager* m = engine().find<Zorvo_GameManager>();
  if (!m || !StarBands) return;
  const GameMode& mode = m->mode();
  std::string line = mode.star_bands(*m);
  if (line.empty()) return;
  if (const auto best = results::best(mode.number(), mode.level(*m)))
    line += "   Best " + results::time_text(best->seconds) + " " + results::stars_text(best->stars);
  StarBands->text = line;
}

void LevelResults::show_result() {
  // Set before the early returns, so a run with nothing to show is not tried again every frame.
  shown_ = true;
  Zorvo_GameManager* m = engine().find<Zorvo_GameManager>();
  if (!m) return;
  const GameMode& mode = m->mode();
  // A level on the clock took the time its countdown lost; a course, its driving time.
  const float* clock = mode.clock(*m);
  // A countdown that has slipped below zero counts as nothing left, so the run's time cannot
  // exceed the time given.
  const float left = clock ? std::max(*clock, 0.0f) : 0.0f;
  const float given = clock ? level_time_ : 0.0f;
  results::Completion run;
  run.mode = mode.number();
  run.level = mode.level(*m);
  // With 120 s given and 45 s left the run took 75 s; without a clock the summed driving time is
  // used.
  run.seconds = clock ? std::max(given - left, 0.0f) : driving_seconds_;
  run.stars = mode.stars(*m, run.seconds, left, given);
  // Leaving here also skips the recording, so such a run never becomes a best.
  if (run.stars <= 0) return;  // a mode without stars has nothing to show
  run_seconds_ = run.seconds;
  stars_ = run.stars;
  const results::Recorded rec = results::record(run);
  set_text(RunTime, "Time " + results::time_text(run.seconds));
  set_text(Stars, results::stars_text(run.stars));
  set_text(Best, "Best " + results::time_text(rec.best.seconds) + " " + results::stars_text(rec.best.stars));
  // Current saved total less the one noted at start: 500 then and 530 now show +30.
  const int32_t road = save::plus(save::read(keys::Total_Currency), -road_coins_at_start_);
  set_text(Pay, "Level +" + std::to_string(GameMode::kCoinsPerLevel) + "   Coins picked up on the road +" +
                    std::to_string(road));
  set_active(NewBest, rec.new_best);
}

void LevelResults::WatchReplay() { zr::replay::watch_last_run(); }

}  // namespace zorvo
