/*
 * Ties one banner of the ad service to the time its object is enabled. bannerType picks the small
 * or medium calls, and any value but 0 means medium; without a service nothing happens.
 */
#include "frontend/PanelAd.h"

#include "platform/ads/ad_service.h"

namespace zorvo {

void PanelAd::describe(zr::ClassBuilder<PanelAd>& c) {
  c.field("bannerType", &PanelAd::bannerType).field("adPosition", &PanelAd::adPosition);
}

void PanelAd::on_enable() {
  zr::AdService* service = zr::ads();
  if (!service) return;
  const zr::BannerPosition at = zr::banner_position_from_int(adPosition);
  if (big())
    service->show_medium_banner(at);
  else
    service->show_small_banner(at);
}

void PanelAd::hide() {
  zr::AdService* service = zr::ads();
  if (!service) return;
  // Tests bannerType again, so it must not change while the banner is up.
  if (big())
    service->hide_medium_banner();
  else
    service->hide_small_banner();
}

void PanelAd::on_disable() { hide(); }
void PanelAd::on_destroy() { hide(); }

}  // namespace zorvo
