#include "gameplay/Zorvo_GamePannels.h"

#include <climits>

#include "gameplay/SaveKeys.h"
#include "gameplay/Taxi_Handler.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/fare_queries.h"
#include "gameplay/fare_session.h"
#include "platform/ads/ad_service.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace zorvo {

namespace {
using save::plus;

void request_interstitial() {
  if (zr::AdService* service = zr::ads()) service->show_interstitial();
}
void set_timer_running(zr::Engine& engine, bool on) {
  if (Zorvo_GameManager* m = FareSession::of(engine).manager()) m->TimeCount = on;
}
}  // namespace

void Zorvo_GamePannels::describe(zr::ClassBuilder<Zorvo_GamePannels>& c) {
  c.field("ParkingImage", &Zorvo_GamePannels::ParkingImage)
      .field("Timer", &Zorvo_GamePannels::Timer)
      .field("Complete_Pannel", &Zorvo_GamePannels::Complete_Pannel)
      .field("Fail_Pannel", &Zorvo_GamePannels::Fail_Pannel)
      .field("Pause_Pannel", &Zorvo_GamePannels::Pause_Pannel)
      .field("FaidInPannel", &Zorvo_GamePannels::FaidInPannel)
      .field("Levelcount", &Zorvo_GamePannels::Levelcount)
      .field("Levelcount1", &Zorvo_GamePannels::Levelcount1)
      .field("StuntLevelCount", &Zorvo_GamePannels::StuntLevelCount)
      .field("FailReason", &Zorvo_GamePannels::FailReason)
      .op("Completed", &Zorvo_GamePannels::Completed)
      .op("GameFail", &Zorvo_GamePannels::GameFail)
      .op("GamePause", &Zorvo_GamePannels::GamePause)
      .op("Resume", &Zorvo_GamePannels::Resume)
      .op("GameRestart", &Zorvo_GamePannels::GameRestart)
      .op("MainMenu", &Zorvo_GamePannels::MainMenu)
      .op("Next", &Zorvo_GamePannels::Next)
      .op("faidin", &Zorvo_GamePannels::faidin)
      .op("NextPassangerPannel", &Zorvo_GamePannels::NextPassangerPannel)
      .op("Decline", &Zorvo_GamePannels::Decline)
      .op("Calling", &Zorvo_GamePannels::Calling)
      .op("Accept", &Zorvo_GamePannels::Accept)
      .op("Instruction", &Zorvo_GamePannels::Instruction);
}

Zorvo_GamePannels* Zorvo_GamePannels::instance() {
  FareSession* s = FareSession::current();
  return s ? s->panels() : nullptr;
}

void Zorvo_GamePannels::on_enable() { FareSession::of(engine()).join(*this); }
void Zorvo_GamePannels::on_disable() { if (FareSession* s = FareSession::find(engine())) s->leave(*this); }

void Zorvo_GamePannels::start() {
  Levelcount = plus(save::current_level(), 1);
  StuntLevelCount = plus(save::current_level2(), 1);
  engine().set_time_scale(1);
}

void Zorvo_GamePannels::Completed() {
  Zorvo_GameManager* m = FareSession::of(engine()).manager();
  if (!m) return;
  const GameMode& mode = m->mode();
  if (!mode.completes()) return;  // the free ring never ends
  // A failed attempt stays failed: a late finish report must not pay for it.
  if (failed_) return;
  set_active(Complete_Pannel, true);
  completed_ = true;
  m->TimeCount = false;
  // One attempt pays once, however many finish reports arrive (finish trigger and
  // destination marker can both fire).
  if (paid_) return;
  paid_ = true;
  mode.pay(*m, *this);
}

void Zorvo_GamePannels::GameFail() {
  if (completed_) return;  // a completed level keeps its complete panel
  if (!failed_) show_fail_reason(fail_reason());
  set_active(Fail_Pannel, true);
  failed_ = true;
  set_timer_running(engine(), false);
}

void Zorvo_GamePannels::show_empty_tank_fail() {
  if (completed_) return;
  if (!failed_) show_fail_reason("Out of fuel");
  set_active(Fail_Pannel, true);
  failed_ = true;
}

// GameFail has one caller per cause and no argument: the cause is read off the game. The
// clock first, since a time-out can come on top of a used-up hurdle allowance.
const char* Zorvo_GamePannels::fail_reason() const {
  Zorvo_GameManager* m = FareSession::of(engine()).manager();
  if (!m) return "";
  if (const char* out_of = m->mode().fail_reason(*m); *out_of) return out_of;
  if (zr::Object* player = m->Player.get())
    if (const Taxi_Handler* taxi = player->get<Taxi_Handler>(); taxi && taxi->hit_counter <= 0) return "Crashed too often";
  return "";
}

void Zorvo_GamePannels::show_fail_reason(const char* reason) {
  if (zr::Text* line = FailReason.get()) line->text = reason;
}

void Zorvo_GamePannels::update() {
  show_level_time();
  show_gauge_in_zone();
}

// Until the countdown first runs, the label shows the level's full time rather than
// whatever the HUD was drawn with.
void Zorvo_GamePannels::show_level_time() {
  if (timer_started_) return;
  Zorvo_GameManager* m = FareSession::of(engine()).manager();
  zr::Text* label = Timer.get();
  if (!m || !label) return;
  if (m->TimeCount) {
    timer_started_ = true;
    return;
  }
  if (const float* left = m->mode().clock(*m)) label->text = whole_number_text(*left);
}

// The taxi handler lights the gauge's fill while the rickshaw stands in a zone and puts it
// out on leaving; the frame around it follows, so the gauge shows only while it means
// something.
void Zorvo_GamePannels::show_gauge_in_zone() {
  zr::Image* fill = ParkingImage.get();
  zr::Object* gauge = fill ? fill->object().parent() : nullptr;
  // Only a frame of its own: a gauge placed straight on the canvas has nothing to hide.
  if (!gauge || gauge->get<zr::Canvas>() || gauge->get<Zorvo_GamePannels>()) return;
  const bool in_zone = fill->enabled() && fill->fill_amount() > 0;
  if (gauge->active_self() != in_zone) gauge->set_active(in_zone);
}

void Zorvo_GamePannels::GamePause() {
  if (paused_) return;  // pausing a paused game changes nothing
  set_active(Pause_Pannel, true);
  // Remember whether the countdown ran, so Resume does not start one that had not begun
  // (pausing before the start press).
  Zorvo_GameManager* m = FareSession::of(engine()).manager();
  timer_ran_before_pause_ = m && m->TimeCount;
  paused_ = true;
  set_timer_running(engine(), false);
  request_interstitial();
  // A hold, not a scale of 0: whatever sets the scale meanwhile (the call's answer, the end
  // of a slow motion) sets it beneath the hold, and Resume lands on that.
  engine().hold_pause();
}

void Zorvo_GamePannels::Resume() {
  set_active(Pause_Pannel, false);
  if (!paused_) return;
  paused_ = false;
  engine().release_pause();
  if (timer_ran_before_pause_) set_timer_running(engine(), true);
}

void Zorvo_GamePannels::on_destroy() {
  if (FareSession* s = FareSession::find(engine())) s->leave(*this);
  // Leaving the scene from the pause panel (restart, menu) must not leave the next one held.
  if (paused_) {
    paused_ = false;
    engine().release_pause();
  }
}

void Zorvo_GamePannels::GameRestart() {
  engine().load_scene("Zorvo_Lastscene");
  request_interstitial();
}

void Zorvo_GamePannels::MainMenu() {
  engine().load_scene("Zorvo_Main");
  request_interstitial();
}

void Zorvo_GamePannels::Next() {
  const Zorvo_GameManager* m = FareSession::of(engine()).manager();
  (m ? m->mode() : GameMode::saved()).advance_level();
  engine().set_time_scale(1);
  engine().load_scene("Zorvo_Lastscene");
  request_interstitial();
}

void Zorvo_GamePannels::faidin() { set_active(FaidInPannel, true); }

void Zorvo_GamePannels::NextPassangerPannel() { engine().set_time_scale(0); }

void Zorvo_GamePannels::Decline() { start_routine(RepeatPannel()); }

zr::Routine Zorvo_GamePannels::RepeatPannel() {
  co_await zr::wait_seconds(10);
  Calling();
}

}  // namespace zorvo
