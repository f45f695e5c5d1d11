#pragma once
// The advertising service as the game sees it: requests that return at once and report
// nothing back. Which network serves them is the service's business; the game reaches the
// one service through ads(), which may be none.
#include <memory>
#include <string_view>

#include "platform/ads/ad_unit_ids.h"

namespace zr {

// Where a banner sits on the screen. Values are stable: scenes store them as integers.
enum class BannerPosition : int32_t {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6,
};
std::string_view to_string(BannerPosition p);
// Out-of-range integers from a scene file come back as Bottom, the usual banner place.
BannerPosition banner_position_from_int(int32_t v);

class AdService {
 public:
  virtual ~AdService() = default;
  virtual void configure(const AdUnitIds& ids) = 0;
  // Shows a loaded interstitial over the game; does nothing when none is loaded.
  virtual void show_interstitial() = 0;
  virtual void show_small_banner(BannerPosition position) = 0;
  virtual void show_medium_banner(BannerPosition position) = 0;
  virtual void hide_small_banner() = 0;
  virtual void hide_medium_banner() = 0;

  // The master switch (the service configuration's): off, no ad is loaded or shown, while
  // hiding still works. A service starts with it on.
  void set_enabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_; }

 private:
  bool enabled_ = true;
};

// The game's advertising service, or nullptr when there is none. Until set_ads() is
// called this is a recording service (headless runs and tests).
AdService* ads();
// Replaces the service; nullptr leaves the game without one.
void set_ads(std::unique_ptr<AdService> service);

class RecordingAds;
// Installs a fresh recording service and returns it (tests start from an empty record).
RecordingAds& use_recording_ads();

}  // namespace zr
