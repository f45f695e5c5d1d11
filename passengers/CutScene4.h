#pragma once
// The fourth call: only the driver on screen; the ringtone runs out by itself.
#include "passengers/CutSceneBase.h"

namespace zorvo {

class CutScene4 : public CutSceneBase {
 public:
  ZR_COMPONENT(CutScene4);
  static void describe(zr::ClassBuilder<CutScene4>& c);

  void StartAnim();
  void OnAcceptCall();
  void start() override;
};

}  // namespace zorvo
