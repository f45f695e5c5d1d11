#pragma once
// Career: numbered levels, each a list of fares against one countdown for the level; the
// last drop-off completes the level and finishing the highest open level opens the next.
#include "gameplay/modes/game_mode.h"

namespace zorvo {

class CareerMode final : public GameMode {
 public:
  int32_t number() const override { return modes::career; }
  std::string_view name() const override { return "career"; }
  void start(Zorvo_GameManager& m) const override;

  bool has_fares() const override { return true; }
  void place_first_fare(Zorvo_GameManager& m) const override;
  void lay_drop_off(Zorvo_GameManager& m) const override;
  void lay_next_fare(Zorvo_GameManager& m) const override;
  void describe_pick_up(Zorvo_GameManager& m) const override;
  void reset_vehicle(Zorvo_GameManager& m) const override;
  zr::Object* passenger(const Zorvo_GameManager& m) const override;
  double seat_after() const override { return 1.5; }
  zr::Routine drop_off(Taxi_Handler& taxi) const override;
  void next_fare_or_complete(Zorvo_GameManager& m) const override;
  bool hides_rider_on_seat() const override { return true; }

  float* clock(Zorvo_GameManager& m) const override;
  bool completes() const override { return true; }
  void pay(const Zorvo_GameManager& m, const Zorvo_GamePannels& p) const override;
  void advance_level() const override;
  std::string_view lock_key() const override;
  bool is_career_level(int32_t level) const override;
  int32_t saved_level() const override;
  int32_t level(const Zorvo_GameManager& m) const override;
  int32_t stars(const Zorvo_GameManager& m, float seconds, float left, float given) const override;
  std::string star_bands(const Zorvo_GameManager& m) const override;
};

}  // namespace zorvo
