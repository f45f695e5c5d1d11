#pragma once
// A cut-scene camera that drifts sideways around its parent while facing it, pulling back
// for its first 4.2 seconds.
#include "platform/core/component.h"

namespace zorvo {

class CameraRotateEffect : public zr::Component {
 public:
  ZR_COMPONENT(CameraRotateEffect);
  static void describe(zr::ClassBuilder<CameraRotateEffect>& c);

  float speed = 0;                // sideways, units per second
  zr::Handle<zr::Object> target;  // the parent, taken at start
  bool stop = false;              // pull-back over

  void start() override;
  void update() override;

 private:
  void StopIt();
};

}  // namespace zorvo
