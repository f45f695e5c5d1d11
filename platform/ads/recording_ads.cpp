#include "platform/ads/recording_ads.h"


namespace zr {

std::string_view to_string(AdRequestKind k) {
  switch (k) {
    case AdRequestKind::Interstitial: return "Interstitial";
    case AdRequestKind::ShowSmallBanner: return "ShowSmallBanner";
    case AdRequestKind::ShowMediumBanner: return "ShowMediumBanner";
    case AdRequestKind::HideSmallBanner: return "HideSmallBanner";
    case AdRequestKind::HideMediumBanner: return "HideMediumBanner";
  }
  return "?";
}

void RecordingAds::record(AdRequestKind kind, std::optional<BannerPosition> position, bool served) {
  requests_.push_back({kind, position, served});
}

void RecordingAds::show_interstitial() {
  // Nothing is ever loaded here, so nothing covers the game; with the switch on, a real
  // service would have shown one.
  const bool served = enabled();
  if (served) ++interstitials_shown_;
  record(AdRequestKind::Interstitial, std::nullopt, served);
}

void RecordingAds::show_small_banner(BannerPosition position) {
  const bool served = enabled();
  if (served) small_ = position;
  record(AdRequestKind::ShowSmallBanner, position, served);
}

void RecordingAds::show_medium_banner(BannerPosition position) {
  const bool served = enabled();
  if (served) medium_ = position;
  record(AdRequestKind::ShowMediumBanner, position, served);
}

// Hiding always works, whatever the switch says: a banner must not stay stuck on screen.
void RecordingAds::hide_small_banner() {
  small_.reset();
  record(AdRequestKind::HideSmallBanner, std::nullopt, true);
}

void RecordingAds::hide_medium_banner() {
  medium_.reset();
  record(AdRequestKind::HideMediumBanner, std::nullopt, true);
}

size_t RecordingAds::count(AdRequestKind kind) const {
  size_t n = 0;
  for (const auto& r : requests_)
    if (r.kind == kind) ++n;
  return n;
}

std::string RecordingAds::describe() const {
  std::string out;
  for (const auto& r : requests_) {
    if (!out.empty()) out += ", ";
    out += to_string(r.kind);
    if (r.position) {
      out += '(';
      out += to_string(*r.position);
      out += ')';
    }
    if (!r.served) out += "[not served]";
  }
  return out;
}

}  // namespace zr
