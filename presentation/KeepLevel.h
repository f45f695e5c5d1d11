#pragma once
// Keeps an object lying flat while its parent tilts: only the parent's heading is kept. The
// guidance arrow's model sits on one, so it points along the ground even when the target is
// far below the roof and the arrow itself dips towards it.
#include "platform/core/component.h"

namespace zorvo {

class KeepLevel : public zr::Component {
 public:
  ZR_COMPONENT(KeepLevel);
  static void describe(zr::ClassBuilder<KeepLevel>&) {}

  // After the per-frame calls, so it sees where the arrow turned this frame.
  void late_update() override;

 private:
  float yaw_ = 0;  // degrees, 0 along +z
};

}  // namespace zorvo
