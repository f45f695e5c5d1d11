/*
 * Owns the one advertising service in a function-local slot that is created on first use already
 * holding a RecordingAds, so ads() can be used before anything is installed. Installing another
 * service destroys the previous one, so a pointer from ads() or a reference from
 * use_recording_ads() must not be kept across set_ads(). The rest converts banner positions.
 */
#include "platform/ads/ad_service.h"

#include "platform/ads/recording_ads.h"

namespace zr {

namespace {
struct Slot {
  std::unique_ptr<AdService> service = std::make_unique<RecordingAds>();
};
Slot& slot() {
  static Slot s;
  return s;
}
}  // namespace

AdService* ads() { return slot().service.get(); }

void set_ads(std::unique_ptr<AdService> service) { slot().service = std::move(service); }

RecordingAds& use_recording_ads() {
  auto fresh = std::make_unique<RecordingAds>();
  RecordingAds& r = *fresh;
  set_ads(std::move(fresh));
  return r;
}

std::string_view to_string(BannerPosition p) {
  switch (p) {
    case BannerPosition::Top: return "Top";
    case BannerPosition::Bottom: return "Bottom";
    case BannerPosition::TopLeft: return "TopLeft";
    case BannerPosition::TopRight: return "TopRight";
    case BannerPosition::BottomLeft: return "BottomLeft";
    case BannerPosition::BottomRight: return "BottomRight";
    case BannerPosition::Center: return "Center";
  }
  return "Bottom";
}

BannerPosition banner_position_from_int(int32_t v) {
  if (v < 0 || v > static_cast<int32_t>(BannerPosition::Center)) return BannerPosition::Bottom;
  return static_cast<BannerPosition>(v);
}

}  // namespace zr
