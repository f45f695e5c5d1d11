#include "gameplay/Zorvo_GamePannels.h"

#include <climits>

#include "gameplay/SaveKeys.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/fare_queries.h"
#include "platform/ads/ad_service.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace zorvo {

zr::Handle<Zorvo_GamePannels> Zorvo_GamePannels::instance;

namespace {
using save::plus;
constexpr int32_t kCoinsPerLevel = 500;
constexpr int32_t kLevelsPerMode = 9;  // advancing past the last one wraps to level 0
constexpr int32_t kLastUnlockingLevel = 9;

void request_interstitial() {
  if (zr::AdService* service = zr::ads()) service->show_interstitial();
}
void set_timer_running(bool on) {
  if (Zorvo_GameManager* m = Zorvo_GameManager::Instance()) m->TimeCount = on;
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

void Zorvo_GamePannels::start() {
  instance = this;
  Levelcount = plus(save::current_level(), 1);
  StuntLevelCount = plus(save::current_level2(), 1);
  engine().set_time_scale(1);
}

void Zorvo_GamePannels::Completed() {
  Zorvo_GameManager* m = Zorvo_GameManager::Instance();
  if (!m) return;
  const int32_t mode = m->ModeCount;
  if (mode != 0 && mode != 2) return;  // free mode has no completion
  // A failed attempt stays failed: a late finish report must not pay for it.
  if (failed_) return;
  set_active(Complete_Pannel, true);
  completed_ = true;
  m->TimeCount = false;
  // One attempt pays once, however many finish reports arrive (finish trigger and
  // destination marker can both fire).
  if (paid_) return;
  paid_ = true;
  pay_for_level(mode);
}

void Zorvo_GamePannels::pay_for_level(int32_t mode) {
  Zorvo_GameManager* m = Zorvo_GameManager::Instance();
  const bool career = mode == 0;
  const std::string_view lock_key = career ? keys::LevelLock : keys::LevelLock2;
  const int32_t level = career ? m->LevelCount : m->StuntLevelCount;
  const int32_t number = career ? Levelcount : StuntLevelCount;
  if (save::read(lock_key) == 0) save::write(lock_key, 1);
  save::write(keys::Coins, plus(save::read(keys::Coins), kCoinsPerLevel));
  // Only finishing the highest open level opens a new one; replays only earn coins. The
  // stored level must be in range too: the manager plays level 0 for a level it has no
  // record of, and that must not turn "level 10 never unlocks" into an unlock.
  auto in_range = [](int32_t l) { return l >= 0 && l <= kLastUnlockingLevel; };
  if (in_range(level) && in_range(plus(number, -1)) && number == save::read(lock_key))
    save::write(lock_key, plus(save::read(lock_key), 1));
}

void Zorvo_GamePannels::GameFail() {
  if (completed_) return;  // a completed level keeps its complete panel
  set_active(Fail_Pannel, true);
  failed_ = true;
  set_timer_running(false);
}

void Zorvo_GamePannels::show_empty_tank_fail() {
  if (completed_) return;
  set_active(Fail_Pannel, true);
  failed_ = true;
}

void Zorvo_GamePannels::GamePause() {
  set_active(Pause_Pannel, true);
  // Remember whether the countdown ran, so Resume does not start one that had not begun
  // (pausing before the start press). A second pause keeps the first answer.
  if (!paused_) {
    Zorvo_GameManager* m = Zorvo_GameManager::Instance();
    timer_ran_before_pause_ = m && m->TimeCount;
    paused_ = true;
  }
  set_timer_running(false);
  request_interstitial();
  engine().set_time_scale(0);
}

void Zorvo_GamePannels::Resume() {
  set_active(Pause_Pannel, false);
  engine().set_time_scale(1);
  if (paused_) {
    paused_ = false;
    if (timer_ran_before_pause_) set_timer_running(true);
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
  const Zorvo_GameManager* m = Zorvo_GameManager::Instance();
  const int32_t mode = m ? m->ModeCount : save::mode();
  if (mode == 0 || mode == 2) {
    const std::string_view key = mode == 0 ? keys::CurrentLevel : keys::CurrentLevel2;
    save::write(key, plus(save::read(key), 1));
    if (save::read(key) >= kLevelsPerMode) save::write(key, 0);
  }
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
