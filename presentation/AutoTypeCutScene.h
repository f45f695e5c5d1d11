#pragma once
// The cut scenes' typewriter caption (see TypedCaption); ActiveObjct also switches
// Enableobject on after `time` scaled seconds.
#include "presentation/TypedCaption.h"

namespace zorvo {

class AutoTypeCutScene : public TypedCaption {
 public:
  ZR_COMPONENT(AutoTypeCutScene);
  static void describe(zr::ClassBuilder<AutoTypeCutScene>& c);

  float time = 0;
  zr::Handle<zr::Object> Enableobject;

  void ActiveObjct();

 private:
  zr::Routine WaitingActive(float newtime);
};

}  // namespace zorvo
