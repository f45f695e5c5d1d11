#pragma once
// The third call: as the first, a quicker ring, the ringtone left to run out.
#include "passengers/CutSceneBase.h"

namespace zorvo {

class CutScene3 : public CutSceneBase {
 public:
  ZR_COMPONENT(CutScene3);
  static void describe(zr::ClassBuilder<CutScene3>& c);

  void StartAnim();
  void OnAcceptCall();
  void start() override;
};

}  // namespace zorvo
