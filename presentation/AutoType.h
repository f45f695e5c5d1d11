#pragma once
// A typewriter caption (see TypedCaption).
#include "presentation/TypedCaption.h"

namespace zorvo {

class AutoType : public TypedCaption {
 public:
  ZR_COMPONENT(AutoType);
  static void describe(zr::ClassBuilder<AutoType>& c) { describe_caption(c); }
};

}  // namespace zorvo
