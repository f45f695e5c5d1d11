#pragma once
// The eighth call: a captioned talk and the hand-over; the time scale is left alone.
#include "passengers/CutSceneBase.h"

namespace zorvo {

class CutScene8 : public CutSceneBase {
 public:
  ZR_COMPONENT(CutScene8);
  static void describe(zr::ClassBuilder<CutScene8>& c);

  void cutscene();
};

}  // namespace zorvo
