#pragma once
// The seventh call: the driver stops and the talk starts at once; no call button.
#include "passengers/CutSceneBase.h"

namespace zorvo {

class CutScene7 : public CutSceneBase {
 public:
  ZR_COMPONENT(CutScene7);
  static void describe(zr::ClassBuilder<CutScene7>& c);

  void StartAnim();
  void OnAcceptCall();
  void start() override;
};

}  // namespace zorvo
