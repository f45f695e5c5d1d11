#pragma once
// Moves its object sideways, once at start, by `metres` away from the middle of the street
// it stands on, so a sign laid out over a zone in the road ends up on that side's pavement,
// whichever side of the street the zone is on. Without a road map it stays where it is.
#include "platform/core/component.h"

namespace zorvo {

class KerbSide : public zr::Component {
 public:
  ZR_COMPONENT(KerbSide);
  float metres = 5.0f;
  static void describe(zr::ClassBuilder<KerbSide>& c);
  void start() override;
};

}  // namespace zorvo
