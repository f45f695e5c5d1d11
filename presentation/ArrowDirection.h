#pragma once
// The guidance arrow above the rickshaw: faces the current pick-up or drop-off place. On
// the last stretch to it the arrow takes a warmer colour and swells and shrinks (a pulse),
// and the distance label beside it follows (ArrowDistance).
#include "gameplay/roles.h"

namespace zorvo {

class ArrowDirection : public GuidanceArrow {
 public:
  ZR_COMPONENT(ArrowDirection);
  static void describe(zr::ClassBuilder<ArrowDirection>& c);

  // The arrow that started last.
  static zr::Handle<ArrowDirection> instance;

  zr::Handle<zr::Object> target;  // written by the job cycle
  void point_at(zr::Object* place) override { target = place; }

  float near_metres = 30;                      // along the ground
  zr::Color near_color{1.0f, 0.83f, 0.2f, 1};  // the arrow's and the label's tint then
  float pulse_period = 0.6f;                   // scaled seconds of one swell

  // Whether the target is within near_metres; and how far into its swell the pulse is
  // (0..1, 1 at the biggest), 0 while far.
  bool near_target() const { return near_; }
  float pulse() const { return pulse_; }

  void start() override;
  void update() override;

 private:
  void show_near(bool near);
  bool near_ = false;
  float pulse_ = 0;
  bool tinted_ = false;
  zr::Color own_color_{1, 1, 1, 1};
};

}  // namespace zorvo
