#pragma once
// The advertising service's configuration: which application and ad units it asks for.
// Plain data; the values are configuration, never read by game code.
#include <string>

#include "platform/core/codec.h"

namespace zr {

struct AdUnitIds {
  std::string app_id;
  std::string interstitial_id;
  std::string small_banner_id;
  std::string big_banner_id;
  std::string rewarded_id;

  static void describe(RecordBuilder<AdUnitIds>& r) {
    r.field("app_id", &AdUnitIds::app_id)
        .field("interstitial_id", &AdUnitIds::interstitial_id)
        .field("small_banner_id", &AdUnitIds::small_banner_id)
        .field("big_banner_id", &AdUnitIds::big_banner_id)
        .field("rewarded_id", &AdUnitIds::rewarded_id);
  }
  bool operator==(const AdUnitIds&) const = default;
};

}  // namespace zr
