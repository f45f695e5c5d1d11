/*
 * Asks the ad service for a small or medium banner at start, then keeps the object across scene
 * loads.
 */
#include "frontend/small_banner.h"

#include "platform/ads/ad_service.h"

namespace zorvo {

void small_banner::describe(zr::ClassBuilder<small_banner>& c) {
  c.field("bannerType", &small_banner::bannerType).field("adPosition", &small_banner::adPosition);
}

void small_banner::start() {
  zr::AdService* service = zr::ads();
  if (!service) return;
  const zr::BannerPosition at = zr::banner_position_from_int(adPosition);
  // Any value other than 0 gives the medium banner, not just 1.
  if (bannerType != static_cast<int32_t>(Bannertype::SmallBanner))
    service->show_medium_banner(at);
  else
    service->show_small_banner(at);
  object().keep_on_load();
}

}  // namespace zorvo
