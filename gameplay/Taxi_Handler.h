#pragma once
// The player's vehicle's game events: the parking gauge in pick-up and drop-off zones with
// the boarding and drop-off sequences, refuelling, the finish, fail triggers, ramps, the
// slow-motion cube stunt, the coin magnet and the hurdle allowance.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"

namespace zr {
class Rigidbody;
class Image;
}  // namespace zr

namespace zorvo {

class Zorvo_GameManager;
class Zorvo_GamePannels;

class Taxi_Handler : public zr::Component {
 public:
  ZR_COMPONENT(Taxi_Handler);

  zr::Handle<zr::Object> SitPoint;          // passenger seat; its first child is the seated figure
  zr::Handle<zr::Object> Cut_Scene;         // finish sequence
  zr::Handle<zr::Object> Coins_Collestion;  // where picked-up coins fly to
  zr::Handle<zr::Object> Driver;            // hidden at the finish
  zr::Handle<zr::Object> arrow;             // guidance arrow, hidden in stunt levels
  std::vector<zr::Handle<zr::Object>> Dummy_Passengers;  // [0] career level 0, [1] career level 2
  int32_t hit_counter = 3;                  // hurdle hits still allowed
  bool Magnet_ = false;
  bool once = false;

  static void describe(zr::ClassBuilder<Taxi_Handler>& c);

  // The running engine's taxi handler (FareSession::taxi()).
  static Taxi_Handler* instance();

  void WinDelay();
  void Fueloff();
  void bool_false();

  zr::Routine fadeinout();
  zr::Routine dropfadinout();
  zr::Routine career_drop_off();  // dropfadinout's part in each mode
  zr::Routine free_drop_off();
  zr::Routine Stuntdelay();

  void on_enable() override;
  void start() override;
  void on_disable() override;
  void on_destroy() override;
  void on_trigger_enter(zr::Collider& other) override;
  void on_trigger_stay(zr::Collider& other) override;
  void on_trigger_exit(zr::Collider& other) override;
  void on_collision_enter(const zr::Collision& collision) override;

 private:
  // The session's manager and panels.
  Zorvo_GameManager* manager() const;
  Zorvo_GamePannels* pannels() const;
  zr::Image* parking_image() const;
  zr::Rigidbody* body() const;
  void set_kinematic(bool kinematic);
  void set_reverse(bool on);
  void release_pedals();  // at the end of a fare sequence; held pedals drive on
  void reset_gauge();
  void pick_done(zr::Object& zone);
  void drop_done(zr::Object& zone);

  bool Parking = false;
  float _speed = 0;
  zr::Handle<zr::Object> newother;
  uint64_t gauge_filled_step_ = 0;  // the physics step that last filled the gauge (steps count from 1)
};

}  // namespace zorvo
