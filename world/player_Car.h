#pragma once
// The player's vehicle's stunt and lift zones. A "start_stunt" zone puts the game into slow
// motion (0.3) and hands the driving camera to the stunt view: it flies to the stunt point
// while looking at the vehicle, until an "End_stunt" zone restores speed and the chase
// camera. Lift zones raise the vehicle by 20, 180, or 60 (and 5 along world x).
//
// Camera order during a stunt: the stunt view runs in this component's after-frame call and
// is the last word on the camera object's pose. Entering a stunt zone enables the
// smooth-follow camera and then re-enlists this component behind it in the after-frame
// order, so the stunt view always writes after the chase cameras. It eases from the pose it
// wrote itself the frame before, not from what a chase camera wrote since, so the chase
// cameras have no say until the stunt ends.
#include <cstdint>

#include "platform/core/component.h"

namespace zorvo {

class player_Car : public zr::Component {
 public:
  ZR_COMPONENT(player_Car);

  static constexpr float kStuntTimeScale = 0.3f;

  int32_t switcher = 0;  // stunt ends so far, modulo 3
  bool checker = false;  // a stunt is running
  zr::Handle<zr::Object> stunt_point_One;  // where the stunt view flies to

  static void describe(zr::ClassBuilder<player_Car>& c);

  // A chain of three waits of 0.65 s (scaled) setting switcher to 1, 2 and then 0.
  void Onesec();
  void Onesec1();
  void Onesec2();

  void start() override;
  void on_enable() override;
  void on_trigger_enter(zr::Collider& other) override;
  void late_update() override;

 private:
  void start_stunt();
  void end_stunt();
  void behind_the_cameras();
  zr::Routine set_switcher_after_wait(int32_t value, void (player_Car::*next)());
  bool rejoining_ = false;
  zr::Vec3 view_position_{0};  // where the stunt view last put the camera
};

}  // namespace zorvo
