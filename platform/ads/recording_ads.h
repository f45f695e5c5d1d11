#pragma once
// An advertising service that shows nothing and writes down every request, in order,
// with what a real service would have done: whether the request was served (the master
// switch, AdService::enabled(), allows it) and which banners are up afterwards.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"

namespace zr {

enum class AdRequestKind : int32_t {
  Interstitial,
  ShowSmallBanner,
  ShowMediumBanner,
  HideSmallBanner,
  HideMediumBanner,
};
std::string_view to_string(AdRequestKind k);

struct AdRequest {
  AdRequestKind kind = AdRequestKind::Interstitial;
  std::optional<BannerPosition> position;  // banner shows only
  bool served = false;
  bool operator==(const AdRequest&) const = default;
};

class RecordingAds final : public AdService {
 public:
  void configure(const AdUnitIds& ids) override { ids_ = ids; }
  void show_interstitial() override;
  void show_small_banner(BannerPosition position) override;
  void show_medium_banner(BannerPosition position) override;
  void hide_small_banner() override;
  void hide_medium_banner() override;

  const std::vector<AdRequest>& requests() const { return requests_; }
  size_t count(AdRequestKind kind) const;
  void clear() { requests_.clear(); }
  // "Interstitial, ShowSmallBanner(Bottom), ..." for readable test failures.
  std::string describe() const;

  const AdUnitIds& unit_ids() const { return ids_; }
  const std::optional<BannerPosition>& small_banner() const { return small_; }
  const std::optional<BannerPosition>& medium_banner() const { return medium_; }
  int interstitials_shown() const { return interstitials_shown_; }

 private:
  void record(AdRequestKind kind, std::optional<BannerPosition> position, bool served);

  AdUnitIds ids_;
  std::vector<AdRequest> requests_;
  std::optional<BannerPosition> small_;
  std::optional<BannerPosition> medium_;
  int interstitials_shown_ = 0;
};

}  // namespace zr
