#pragma once
// A door-side passenger: once its parking marker enables it, it slides towards the
// vehicle's marker, climbs in through the door it touches and hands back to the marker.
#include "gameplay/roles.h"

namespace zr {
class Animator;
}

namespace zorvo {

class startrun : public DoorWalker {
 public:
  ZR_COMPONENT(startrun);
  static void describe(zr::ClassBuilder<startrun>& c);

  zr::Handle<zr::Object> target;      // faced while walking: the vehicle's marker
  zr::Handle<zr::Object> startpoint;  // the walker's root, moved and re-parented
  zr::Handle<zr::Object> endpoint;    // walked to: the vehicle's marker
  float speed = 0;                    // share of the remaining way covered per second
  // Shared by every walker: they all walk while it is set, and one door contact stops all.
  static bool walking;
  bool walkrun = false;
  zr::Handle<zr::Object> Rickshaw;
  zr::Handle<PickupMarker> parkingtrigger;  // world's ParkingTrigger
  zr::Handle<zr::Object> Passengerinfopanel;
  bool runaway = false;

  void start() override;
  void fixed_update() override;
  void on_trigger_enter(zr::Collider& other) override;

  void IdleSit();

 private:
  // The figure's animator; looked up again only once the one found is gone or hidden.
  zr::Animator* animator();
  zr::Handle<zr::Animator> anim_;
};

}  // namespace zorvo
