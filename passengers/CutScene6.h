#pragma once
// The sixth call: the driver waits while a caller walks up; another caller talks.
#include "passengers/CutSceneBase.h"

namespace zorvo {

class CutScene6 : public CutSceneBase {
 public:
  ZR_COMPONENT(CutScene6);
  static void describe(zr::ClassBuilder<CutScene6>& c);

  void StartAnim();
  void OnAcceptCall();
  void start() override;
};

}  // namespace zorvo
