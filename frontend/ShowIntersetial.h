#pragma once
// Asks for a full-screen ad each time its object is shown.
#include "platform/core/component.h"

namespace zorvo {

class ShowIntersetial : public zr::Component {
 public:
  ZR_COMPONENT(ShowIntersetial);
  void on_enable() override;
};

}  // namespace zorvo
