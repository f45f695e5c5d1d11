#pragma once
// Keeps its object (and children) alive across scene loads. Put it only in a scene that
// is loaded once per run: each load of its scene would add another kept copy.
#include "platform/core/component.h"

namespace zorvo {

class dontdestroy : public zr::Component {
 public:
  ZR_COMPONENT(dontdestroy);
  void start() override { object().keep_on_load(); }
};

}  // namespace zorvo
