#pragma once
// The ghost of the level's best run: in career levels a see-through rickshaw (the figure
// object, a GhostFigure) drives the best run's recorded track alongside the player, its
// clock the level timer's, so it starts when the player does and stops when the game does.
// It only moves its own figure: no body, no collider, no random numbers, nothing the
// simulation reads. On once a best exists, unless the player switched it off
// ("SettingsGhost" = 0). Near the player's rickshaw it fades away, so that at the start, where
// both stand on the same spot, and whenever the two drive close, it never clouds the
// player's own rickshaw.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/replay/recording.h"

namespace zorvo {

class GhostRun : public zr::Component {
 public:
  ZR_COMPONENT(GhostRun);
  static void describe(zr::ClassBuilder<GhostRun>& c);

  zr::Handle<zr::Object> Figure;  // moved along the track; hidden without one

  void start() override;
  void late_update() override;

  bool racing() const { return !track_.empty() && wanted_; }
  // The settings' switch, for the level being played too.
  void set_wanted(bool on);
  // Where the figure is at `seconds` of driving (tests).
  void place_at(float seconds);
  // How much of the figure shows with the player's rickshaw `metres` away: nothing within
  // kHiddenWithin, all of it from kShownFrom on, smoothly between.
  static float fade_at(float metres);
  static constexpr float kHiddenWithin = 2.5f, kShownFrom = 7.0f;

 private:
  std::vector<zr::replay::TrackPoint> track_;
  float seconds_ = 0;  // of driving so far
  bool wanted_ = true;
};

}  // namespace zorvo
