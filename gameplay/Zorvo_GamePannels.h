#pragma once
// The gameplay scene's result and pause panels and the driving screen's shared widgets
// (parking gauge, level timer label, fade panel). Decides what a completed level is worth:
// the unlock of the next level and the coin reward.
#include <cstdint>

#include "platform/core/component.h"

namespace zr {
class Image;
class Text;
}  // namespace zr

namespace zorvo {

class Zorvo_GamePannels : public zr::Component {
 public:
  ZR_COMPONENT(Zorvo_GamePannels);

  // The running engine's panels (FareSession::panels()).
  static Zorvo_GamePannels* instance();
  zr::Handle<zr::Image> ParkingImage;
  zr::Handle<zr::Text> Timer;
  zr::Handle<zr::Object> Complete_Pannel;
  zr::Handle<zr::Object> Fail_Pannel;
  zr::Handle<zr::Object> Pause_Pannel;
  zr::Handle<zr::Object> FaidInPannel;
  static inline int32_t GlobalScripts = 0;

 private:
  bool buyactive = false;

 public:
  int32_t Levelcount = 0;  // "CurrentLevel" + 1, read when the panels start
  int32_t Levelcount1 = 0;
  int32_t StuntLevelCount = 0;  // "CurrentLevel2" + 1, read when the panels start

  // The fail panel's line that says why ("Out of time"); none leaves the title alone.
  zr::Handle<zr::Text> FailReason;

  static void describe(zr::ClassBuilder<Zorvo_GamePannels>& c);

  void on_enable() override;
  void start() override;
  void update() override;
  void on_disable() override;
  void on_destroy() override;

  void Completed();
  void GameFail();
  void GamePause();
  void Resume();
  void GameRestart();
  void MainMenu();
  void Next();
  void faidin();
  void NextPassangerPannel();
  void Decline();
  void Calling() {}
  void Accept() {}
  void Instruction() {}
  zr::Routine RepeatPannel();

  // The empty tank: the fail panel straight away, without stopping the level timer.
  void show_empty_tank_fail();

  // How this attempt ended so far (one scene load is one attempt).
  bool level_completed() const { return completed_; }
  bool level_failed() const { return failed_; }
  bool paused() const { return paused_; }

 private:
  const char* fail_reason() const;
  void show_fail_reason(const char* reason);
  void show_level_time();
  void show_gauge_in_zone();

  bool completed_ = false;
  bool paid_ = false;
  bool failed_ = false;
  bool paused_ = false;
  bool timer_ran_before_pause_ = false;
  bool timer_started_ = false;  // the level timer has run at least once this attempt
};

}  // namespace zorvo
