#pragma once
// Keeps a waiting passenger's figure turned towards the rickshaw.
#include "gameplay/roles.h"

namespace zorvo {

class LookAtRickshaw : public RickshawWatcher {
 public:
  ZR_COMPONENT(LookAtRickshaw);
  static void describe(zr::ClassBuilder<LookAtRickshaw>& c);

  zr::Handle<zr::Object> startpoint;  // the figure that turns
  zr::Handle<zr::Object> target;      // the vehicle's marker, looked for until found

  void start() override;
  void update() override;

 private:
  void find_target();
};

}  // namespace zorvo
