#pragma once
// The busy ring on loading panels: an arc that grows round the ring and is then wiped from
// its start, a quarter further on each time. Real time, so it turns whatever the game's
// time scale is while a scene loads.
#include "platform/core/component.h"

namespace zorvo {

class LoadingSpinner : public zr::Component {
 public:
  ZR_COMPONENT(LoadingSpinner);
  static void describe(zr::ClassBuilder<LoadingSpinner>& c);

  float period = 1.2f;  // real seconds for one grow and wipe

  void on_enable() override;
  void update() override;

 private:
  double since_ = 0;
};

}  // namespace zorvo
