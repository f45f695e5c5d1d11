/*
 * Fills in the fare cycle and the clock of GameMode and leaves the level side to the base
 * defaults: completes stays false, pay and advance_level do nothing, lock_key is empty and stars
 * is 0.
 */
#pragma once
// Free mode: an endless ring of fares, each with its own countdown; it never completes.
#include "gameplay/modes/game_mode.h"

namespace zorvo {

class FreeMode final : public GameMode {
 public:
  int32_t number() const override { return modes::free; }
  std::string_view name() const override { return "free"; }
  void start(Zorvo_GameManager& m) const override;

  bool has_fares() const override { return true; }
  void place_first_fare(Zorvo_GameManager& m) const override;
  void lay_drop_off(Zorvo_GameManager& m) const override;
  void lay_next_fare(Zorvo_GameManager& m) const override;
  void describe_pick_up(Zorvo_GameManager& m) const override;
  void reset_vehicle(Zorvo_GameManager& m) const override;
  zr::Object* passenger(const Zorvo_GameManager& m) const override;
  // Career uses 1.5 here. Unlike career, this mode also leaves hides_rider_on_seat at false.
  double seat_after() const override { return 5.0; }
  zr::Routine drop_off(Taxi_Handler& taxi) const override;
  void next_fare_or_complete(Zorvo_GameManager& m) const override;

  float* clock(Zorvo_GameManager& m) const override;
};

}  // namespace zorvo
