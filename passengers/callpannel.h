#pragma once
// The call panel: Calling shows line 0, line 1 three seconds later, and closes the panel
// seven seconds after that. Its waits are scaled, so it belongs on a panel shown in normal
// play, never on one shown while the game is frozen.
#include <vector>

#include "platform/core/component.h"

namespace zorvo {

class callpannel : public zr::Component {
 public:
  ZR_COMPONENT(callpannel);
  static void describe(zr::ClassBuilder<callpannel>& c);

  std::vector<zr::Handle<zr::Object>> texts;  // [0] first line, [1] second line

  void Calling();

 private:
  zr::Routine OffText();
};

}  // namespace zorvo
