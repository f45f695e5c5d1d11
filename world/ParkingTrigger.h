#pragma once
// A pick-up marker laid out in the scene: the player's vehicle entering it freezes the
// vehicle, sends the waiting passenger running to the door, shows the route and the
// destination, and removes the marker.
#include <cstdint>

#include "gameplay/roles.h"

namespace zorvo {

class ParkingTrigger : public PickupMarker {
 public:
  ZR_COMPONENT(ParkingTrigger);

  // `instance` is the marker that started last; the door-side walker reaches the vehicle
  // through it.

  zr::Handle<zr::Object> Passenger;       // carries startrun, LookAtRickshaw and an audio source
  zr::Handle<zr::Object> Dummy;           // unused
  zr::Handle<zr::Object> Destination;     // shown at pick-up
  zr::Handle<zr::Object> Car;             // carries the follow camera whose target is the vehicle
  zr::Handle<zr::Object> pathgenerator;   // route display, shown at pick-up
  static int32_t checkcharacter;          // takes charactervalue at pick-up
  int32_t charactervalue = 0;

  static void describe(zr::ClassBuilder<ParkingTrigger>& c);

  // The passenger has taken the seat.
  void Wait() override;

  // The vehicle followed by the follow camera on Car, or nullptr.
  zr::Object* followed_vehicle() const override;

  void start() override;
  void on_trigger_enter(zr::Collider& other) override;
};

}  // namespace zorvo
