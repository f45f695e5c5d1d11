#pragma once
// A panel's banner: shown while the panel is shown, hidden when it is hidden or destroyed.
#include <cstdint>

#include "platform/core/component.h"

namespace zorvo {

class PanelAd : public zr::Component {
 public:
  ZR_COMPONENT(PanelAd);
  enum class Bannertype : int32_t { SmallBanner = 0, BigBanner = 1 };
  int32_t bannerType = 0;  // Bannertype
  int32_t adPosition = 1;  // BannerPosition
  static void describe(zr::ClassBuilder<PanelAd>& c);

  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  void hide();
  bool big() const { return bannerType != static_cast<int32_t>(Bannertype::SmallBanner); }
};

}  // namespace zorvo
