#pragma once
// Keeps the listed banner objects out of sight while its own object is shown.
#include <vector>

#include "platform/core/component.h"

namespace zorvo {

class Banner_Check : public zr::Component {
 public:
  ZR_COMPONENT(Banner_Check);
  std::vector<zr::Handle<zr::Object>> banners;
  static void describe(zr::ClassBuilder<Banner_Check>& c);

  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;
};

}  // namespace zorvo
