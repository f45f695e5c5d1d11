#pragma once
// A traffic vehicle's speed state and its bump: scene events raise or lower the share of
// the top speed asked for, and a collision can jump the vehicle 2 or 3 units forward.
// After every frame it moves by vectorSpeed in its own frame and turns its axles to match.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/services/random.h"

namespace zorvo {

class AiVehicle : public zr::Component {
 public:
  ZR_COMPONENT(AiVehicle);

  float speedMax = 10;
  float speedLerp = 4;
  float speedRatio = 0;
  float speedTarget = 0;
  float speedCurrent = 0;
  float axRotationMultiplier = 0;  // degrees of axle turn per unit moved forward
  std::vector<zr::Handle<zr::Object>> ax;
  zr::Vec3 vectorSpeed{0};
  zr::Vec3 vectorAx{0};

  static void describe(zr::ClassBuilder<AiVehicle>& c);

  void AddSpeedRatio(float ratio);
  void Collided();

  void late_update() override;

 private:
  zr::Random random_{0x7a11c};
};

// Fires its event list when the player's vehicle runs into this object's body: the scene
// points it at the traffic vehicle's Collided, so a hit vehicle jumps clear instead of
// standing like a wall.
class PlayerBump : public zr::Component {
 public:
  ZR_COMPONENT(PlayerBump);

  zr::EventList onHit;

  static void describe(zr::ClassBuilder<PlayerBump>& c);
  void on_collision_enter(const zr::Collision& collision) override;
};

// Lets a traffic vehicle rest while the player's vehicle is far away: beyond `radius` its
// navigation agent, waypoint mover, animator, body and colliders are switched off (it
// stands where it is and costs nothing); within it they are on again and it drives on round
// its route. Checked every `interval` seconds; nothing far away can touch it meanwhile.
class TrafficSleep : public zr::Component {
 public:
  ZR_COMPONENT(TrafficSleep);

  float radius = 70;      // metres
  float interval = 0.5f;  // scaled seconds between checks

  static void describe(zr::ClassBuilder<TrafficSleep>& c);
  bool asleep() const { return asleep_; }

  void start() override;
  void update() override;

 private:
  void set_asleep(bool asleep);
  zr::Handle<zr::Object> player_;
  float wait_ = 0;
  bool asleep_ = false;
};

}  // namespace zorvo
