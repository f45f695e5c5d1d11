#pragma once
// The banner placement that lives for the whole run: at start it asks for its banner and
// keeps its object across scene loads. Without a service it does nothing, ever.
#include <cstdint>

#include "platform/core/component.h"

namespace zorvo {

enum class Bannertype : int32_t { SmallBanner = 0, BigBanner = 1 };

class small_banner : public zr::Component {
 public:
  ZR_COMPONENT(small_banner);
  static void describe(zr::ClassBuilder<small_banner>& c);
  void start() override;

 private:
  int32_t bannerType = 0;  // Bannertype
  int32_t adPosition = 1;  // BannerPosition (bottom)
};

}  // namespace zorvo
