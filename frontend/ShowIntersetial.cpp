/*
 * Passes each enable to the ad service, if there is one.
 */
#include "frontend/ShowIntersetial.h"

#include "platform/ads/ad_service.h"

namespace zorvo {

void ShowIntersetial::on_enable() {
  if (zr::AdService* service = zr::ads()) service->show_interstitial();
}

}  // namespace zorvo
