/*
 * Builds the house-ads service, configures it with the ad unit ids while still holding it, then
 * hands ownership to the engine.
 */
#include "frontend/house_ads_setup.h"

#include <memory>

#include "platform/ads/house_ads.h"
#include "platform/ads/service_config.h"

namespace zorvo::fe {

void install_house_ads() {
  const zr::ServiceConfig& config = zr::service_config();
  auto service = std::make_unique<zr::HouseAds>(config.house_ads);
  service->configure(config.ad_unit_ids);
  zr::set_ads(std::move(service));
}

}  // namespace zorvo::fe
