#pragma once
// The guidance arrow above the rickshaw: faces the current pick-up or drop-off place.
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

  void start() override;
  void update() override;
};

}  // namespace zorvo
