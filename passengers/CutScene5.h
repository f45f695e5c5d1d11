#pragma once
// The fifth call: the phone rings as the scene opens; the driver is not moved.
#include "passengers/CutSceneBase.h"

namespace zorvo {

class CutScene5 : public CutSceneBase {
 public:
  ZR_COMPONENT(CutScene5);
  static void describe(zr::ClassBuilder<CutScene5>& c);

  void StartAnim();
  void OnAcceptCall();
  void start() override;
};

}  // namespace zorvo
