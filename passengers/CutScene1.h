#pragma once
// The first call: the caller's shot, the ring, a talk, and the driver walks on.
#include "passengers/CutSceneBase.h"

namespace zorvo {

class CutScene1 : public CutSceneBase {
 public:
  ZR_COMPONENT(CutScene1);
  static void describe(zr::ClassBuilder<CutScene1>& c);

  void StartAnim();
  void OnAcceptCall();
  void start() override;
};

}  // namespace zorvo
