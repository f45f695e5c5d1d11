#pragma once
// A promotion icon: its control opens the store page given as the argument.
#include <string>

#include "platform/core/component.h"

namespace zorvo {

class Adiconscript : public zr::Component {
 public:
  ZR_COMPONENT(Adiconscript);
  static void describe(zr::ClassBuilder<Adiconscript>& c);
  void Ad_icon(std::string url);
};

}  // namespace zorvo
