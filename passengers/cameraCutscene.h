#pragma once
// The cut-scene camera rig's switch between its two shots ("twocameras" on its animator).
#include "gameplay/AnimParams.h"
#include "platform/anim/animator.h"
#include "platform/core/component.h"

namespace zorvo {

class cameraCutscene : public zr::Component {
 public:
  ZR_COMPONENT(cameraCutscene);
  static void describe(zr::ClassBuilder<cameraCutscene>& c) {
    c.field("anim", &cameraCutscene::anim).op("Boolvalue", &cameraCutscene::Boolvalue);
  }

  zr::Handle<zr::Animator> anim;

  void Boolvalue(bool value) {
    if (zr::Animator* a = anim.get()) a->set_bool(anim::twocameras, value);
  }
};

}  // namespace zorvo
