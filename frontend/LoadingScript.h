#pragma once
// Loads build index 1 at once, 5 s after its scene opens, unless the scene's background load
// of the menu is under way by then.
#include "platform/core/component.h"

namespace zorvo {

class LoadingScript : public zr::Component {
 public:
  ZR_COMPONENT(LoadingScript);
  void start() override;

 private:
  zr::Routine load_next();
};

}  // namespace zorvo
