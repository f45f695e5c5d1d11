/*
 * Sends banner and interstitial requests to the recording ad service, through ads() or directly,
 * and compares its log, banner state and counts. The logs are compared whole, so each test starts
 * from a fresh use_recording_ads().
 */
#include <gtest/gtest.h>

#include "platform/ads/ad_service.h"
#include "platform/ads/recording_ads.h"

namespace zr {
namespace {

class AdsTest : public ::testing::Test {
 protected:
  // The current service is shared by the process and one test sets it to null; putting a recorder
  // back keeps the tests independent of their order.
  void TearDown() override { use_recording_ads(); }
};

TEST_F(AdsTest, DefaultServiceRecordsEveryRequestInOrderAndTracksBanners) {
  RecordingAds& rec = use_recording_ads();
  ASSERT_EQ(ads(), &rec);
  ads()->show_small_banner(BannerPosition::Bottom);
  ads()->show_medium_banner(BannerPosition::TopRight);
  ads()->show_interstitial();
  EXPECT_EQ(rec.small_banner(), BannerPosition::Bottom);
  EXPECT_EQ(rec.medium_banner(), BannerPosition::TopRight);
  ads()->hide_medium_banner();
  EXPECT_EQ(rec.medium_banner(), std::nullopt);
  EXPECT_EQ(rec.small_banner(), BannerPosition::Bottom) << "hiding the medium banner leaves the small one";
  ads()->hide_small_banner();
  EXPECT_EQ(rec.describe(),
            "ShowSmallBanner(Bottom), ShowMediumBanner(TopRight), Interstitial, HideMediumBanner, HideSmallBanner");
  EXPECT_EQ(rec.count(AdRequestKind::Interstitial), 1u);
  EXPECT_EQ(rec.interstitials_shown(), 1);
}

TEST_F(AdsTest, MasterSwitchOffServesNothingButStillHides) {
  RecordingAds& rec = use_recording_ads();
  // This banner goes up before the switch is turned off, so the later hide has something to take
  // down.
  rec.show_small_banner(BannerPosition::Top);
  rec.set_enabled(false);
  rec.show_medium_banner(BannerPosition::Center);
  rec.show_interstitial();
  rec.hide_small_banner();
  EXPECT_EQ(rec.medium_banner(), std::nullopt);
  EXPECT_EQ(rec.small_banner(), std::nullopt);
  EXPECT_EQ(rec.interstitials_shown(), 0);
  // Refused requests still enter the log in their place, marked [not served]; the hide carries no
  // mark.
  EXPECT_EQ(rec.describe(),
            "ShowSmallBanner(Top), ShowMediumBanner(Center)[not served], Interstitial[not served], HideSmallBanner");
}

TEST_F(AdsTest, ServiceCanBeAbsentAndConfigured) {
  set_ads(nullptr);
  EXPECT_EQ(ads(), nullptr);
  RecordingAds& rec = use_recording_ads();
  const AdUnitIds ids{"app", "inter", "small", "big", "rewarded"};
  ads()->configure(ids);
  EXPECT_EQ(rec.unit_ids(), ids);
  EXPECT_TRUE(rec.requests().empty()) << "configuring is not a request";
}

TEST_F(AdsTest, BannerPositionsFromSceneIntegers) {
  // 7 and -1 lie outside the run from 0 to 6 and give Bottom; 3 and 4 are not tried.
  const std::pair<int32_t, BannerPosition> cases[] = {
      {0, BannerPosition::Top},        {1, BannerPosition::Bottom}, {2, BannerPosition::TopLeft},
      {5, BannerPosition::BottomRight}, {6, BannerPosition::Center}, {7, BannerPosition::Bottom},
      {-1, BannerPosition::Bottom}};
  for (auto [in, out] : cases) EXPECT_EQ(banner_position_from_int(in), out) << in;
}

}  // namespace
}  // namespace zr
