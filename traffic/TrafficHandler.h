#pragma once
// A traffic vehicle's stop zone: a trigger on the vehicle's own object, which also carries
// the waypoint mover and an animator with the boolean "stop". The player's vehicle
// entering the zone halts the traffic vehicle; leaving it lets it drive on round its route.
// The halt is a pause of the mover, so the route goes on afterwards from where it was.
#include "platform/core/component.h"

namespace zorvo {

class TrafficHandler : public zr::Component {
 public:
  ZR_COMPONENT(TrafficHandler);

  void on_trigger_enter(zr::Collider& other) override;
  void on_trigger_exit(zr::Collider& other) override;
};

// The collider's own object, or its rigid body's object, when either is tagged "Player".
bool touches_player(zr::Collider& other);

}  // namespace zorvo
