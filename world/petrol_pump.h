#pragma once
// A petrol pump: the player's vehicle entering it is stopped in place for a refuelling
// cut scene. The cut scene gives the camera, controls and physics back.
#include "platform/core/component.h"

namespace zorvo {

class petrol_pump : public zr::Component {
 public:
  ZR_COMPONENT(petrol_pump);

  zr::Handle<zr::Object> cutscene;
  zr::Handle<zr::Object> particles;
  zr::Handle<zr::Object> player;  // the vehicle that last entered
  zr::Handle<zr::Object> cube;
  zr::Handle<zr::Object> pos;     // where the vehicle stands during the stop
  static zr::Handle<petrol_pump> inst;  // the pump that started last

  static void describe(zr::ClassBuilder<petrol_pump>& c);

  void start() override;
  void on_trigger_enter(zr::Collider& other) override;
};

// The object of the player's vehicle behind a collider that entered a trigger: the
// collider's own object when it carries the "Player" tag, else its rigid body's object
// when that one does (a vehicle's shape may sit on a child), else nullptr.
zr::Object* entering_player(zr::Collider& other);

}  // namespace zorvo
