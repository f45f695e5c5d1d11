#pragma once
// Coins in the streets. A coin is collected by the vehicle's coin catcher (tagged "Coinss"):
// two effects burst at it, both coin totals rise by 20 and the coin hides for the rest of
// the scene. While the vehicle's magnet is on, a coin closer than 10 units flies to the
// vehicle's coin collector. Level_Coins holds a group back: its second child shows 18 s in.
#include <cstdint>
#include <string>

#include "platform/core/component.h"

namespace zorvo {

class CoinsCollection : public zr::Component {
 public:
  ZR_COMPONENT(CoinsCollection);

  static constexpr int32_t kValue = 20;          // added to each total per coin
  static constexpr float kMagnetRange = 10.0f;   // units; a coin at exactly this is left alone
  static constexpr float kCollectorAfter = 7.0f;  // scaled seconds after start

  zr::Handle<zr::Object> Particles;  // template copied at the coin on collection
  zr::Handle<zr::Object> Particle1;  // second template copied at the coin
  std::string coincollect;           // clip played on collection
  zr::Handle<zr::Object> player;     // the vehicle's coin collector: where pulled coins fly
  zr::Handle<zr::Object> Player_;    // the vehicle; the distance is measured to it
  int32_t speed = 70;                // units per second of the pull
  float dist = 0;                    // to Player_, while there is one

  static void describe(zr::ClassBuilder<CoinsCollection>& c);

  void Coin_Pl_call();
  // Whether the magnet pulls this coin now: there is a vehicle within range.
  bool in_range() const;

  void awake() override;
  void start() override;
  void update() override;
  void on_trigger_enter(zr::Collider& other) override;

 private:
  // Looks the vehicle up again while none is known (coins made before it exists, or a
  // vehicle that was replaced); a coin never measures to a vehicle that is not there.
  void find_vehicle();
  void collect();
  bool collector_asked_ = false;  // Coin_Pl_call has run: keep asking until a collector is found
  float look_again_in_ = 0;       // scaled seconds until the next look for a missing vehicle
};

class Level_Coins : public zr::Component {
 public:
  ZR_COMPONENT(Level_Coins);

  static constexpr float kShowAfter = 18.0f;  // scaled seconds after start

  static void describe(zr::ClassBuilder<Level_Coins>& c);

  void start() override;
  void Coins_On();
};

}  // namespace zorvo
