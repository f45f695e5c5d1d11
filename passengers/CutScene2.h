#pragma once
// The second call: the caller hails a rickshaw, then phones the driver, who drives over.
#include "passengers/CutSceneBase.h"

namespace zorvo {

class CutScene2 : public CutSceneBase {
 public:
  ZR_COMPONENT(CutScene2);
  static void describe(zr::ClassBuilder<CutScene2>& c);

  void StartAnim();
  void OnAcceptCall();
  void PassangerCall();
  void DriverArrive();
  void start() override;
};

}  // namespace zorvo
