#pragma once
// Stunts: numbered courses with an intro, ramps and a finish; no fares and no clock.
#include "gameplay/modes/game_mode.h"

namespace zorvo {

class StuntMode final : public GameMode {
 public:
  int32_t number() const override { return modes::stunt; }
  std::string_view name() const override { return "stunt"; }
  void start(Zorvo_GameManager& m) const override;

  bool completes() const override { return true; }
  void pay(const Zorvo_GameManager& m, const Zorvo_GamePannels& p) const override;
  void advance_level() const override;
  std::string_view lock_key() const override;
  int32_t saved_level() const override;
  int32_t level(const Zorvo_GameManager& m) const override;
  int32_t stars(const Zorvo_GameManager& m, float seconds, float left, float given) const override;
  std::string star_bands(const Zorvo_GameManager& m) const override;
};

}  // namespace zorvo
