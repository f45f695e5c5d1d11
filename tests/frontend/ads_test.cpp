// The ad placement components on small fixture scenes with the recording service, and the
// run's one kept banner on the real scene files.
#include "frontend/small_banner.h"
#include "platform/ads/ad_service.h"
#include "platform/scene/scene_file.h"
#include "tests/frontend/frontend_fixture.h"

namespace zorvo::test {
namespace {

using K = zr::AdRequestKind;

// Builds tiny scenes from JSON text and checks which requests their components send to the
// recording ad service. scene() loads the objects and runs one frame so the components start. The
// tests then toggle, destroy or unload objects and compare request totals. Those totals add up
// over a whole test, so an expected count includes what the load itself caused. The last test runs
// the real scene files instead and counts the banner objects that survive repeated menu loads.
class AdsTest : public FrontendTest {
 protected:
  // Takes the objects as a comma-separated JSON list without the outer brackets. A failed load
  // ends only this helper, because an ASSERT returns from its own function and the test body goes
  // on.
  void scene(const std::string& objects) {
    std::string error;
    ASSERT_TRUE(zr::load_scene_text(engine, "ads_fixture.json", "{\"objects\": [" + objects + "]}", &error)) << error;
    frames(1);
  }
  // Looks at root objects only, so a banner placed under a parent would not be counted.
  size_t kept_banners() {
    size_t n = 0;
    for (const auto& r : engine.roots())
      if (r->get<small_banner>()) ++n;
    return n;
  }
};

TEST_F(AdsTest, ABigPanelAdShownAndHiddenTwiceLeavesTheSmallBannerAlone) {
  scene(R"({"name": "Panel", "active": false,
            "components": [{"type": "PanelAd", "fields": {"bannerType": 1, "adPosition": 6}}]})");
  zr::Object* panel = at("Panel");
  // The panel starts inactive, so the first show comes from the first pass: two passes give
  // exactly two shows and two hides. With bannerType 1 they go to the medium banner, and the small
  // banner's counts must stay at zero.
  for (int i = 0; i < 2; ++i) {
    panel->set_active(true);
    panel->set_active(false);
  }
  EXPECT_EQ(recording->count(K::ShowMediumBanner), 2u) << recording->describe();
  EXPECT_EQ(recording->count(K::HideMediumBanner), 2u);
  EXPECT_EQ(recording->count(K::ShowSmallBanner), 0u);
  EXPECT_EQ(recording->count(K::HideSmallBanner), 0u);
  EXPECT_EQ(recording->requests().front().position, zr::BannerPosition::Center);
}

TEST_F(AdsTest, APanelAdHidesWhenItsSceneGoes) {
  scene(R"({"name": "Panel", "components": [{"type": "PanelAd"}]})");
  EXPECT_EQ(recording->count(K::ShowSmallBanner), 1u);
  engine.unload_scene();
  // At least one hide is enough here. What matters is the state afterwards, so the next line
  // checks that no small banner is left up.
  EXPECT_GE(recording->count(K::HideSmallBanner), 1u) << recording->describe();
  EXPECT_FALSE(recording->small_banner());
}

TEST_F(AdsTest, SmallBannerAsksOnceAndKeepsItsObjectButNotWithoutAService) {
  scene(R"({"name": "Banner", "components": [{"type": "small_banner", "fields": {"adPosition": 0}}]})");
  EXPECT_EQ(recording->count(K::ShowSmallBanner), 1u);
  EXPECT_TRUE(at("Banner")->kept_on_load());
  engine.unload_scene();
  EXPECT_NE(engine.find_path("Banner"), nullptr);

  // The service must be gone before the second scene's first frame, which is when the component
  // asks. A separate engine is used because the first one still holds its kept Banner.
  zr::set_ads(nullptr);
  zr::Engine other;
  other.set_scene_source(zr::scene_files());
  std::string error;
  ASSERT_TRUE(zr::load_scene_text(other, "ads_fixture.json",
                                  R"({"objects": [{"name": "Banner", "components": [{"type": "small_banner"}]}]})", &error))
      << error;
  other.frame_seconds(1.0 / 60);
  ASSERT_NE(other.find_path("Banner"), nullptr);
  EXPECT_FALSE(other.find_path("Banner")->kept_on_load()) << "no service: nothing asked, nothing kept";
  // The new recorder starts empty and arrives after the component's first frame, so a single
  // request in it would mean a retry.
  zr::RecordingAds& later = zr::use_recording_ads();
  other.frame_seconds(1.0 / 60);
  EXPECT_EQ(later.requests().size(), 0u) << "and it does not try again";
}

TEST_F(AdsTest, ShowIntersetialAsksEachTimeItsObjectIsShown) {
  scene(R"({"name": "Loading", "components": [{"type": "ShowIntersetial"}]})");
  // One request comes from the load and one from each of the three re-activations, 1 + 3 = 4.
  // Hiding adds none.
  for (int i = 0; i < 3; ++i) {
    at("Loading")->set_active(false);
    at("Loading")->set_active(true);
  }
  EXPECT_EQ(recording->count(K::Interstitial), 4u);
}

TEST_F(AdsTest, BannerCheckHidesItsBannersWhileShownAndSaysSoWhenDestroyed) {
  scene(R"({"name": "Strip"}, {"name": "Strip2"},
           {"name": "Check", "active": false,
            "components": [{"type": "Banner_Check", "fields": {"banners": ["Strip", "Strip2"]}}]})");
  at("Check")->set_active(true);
  EXPECT_FALSE(at("Strip")->active_self());
  EXPECT_FALSE(at("Strip2")->active_self());
  at("Check")->set_active(false);
  EXPECT_TRUE(at("Strip")->active_self());
  at("Check")->set_active(true);
  // Destroyed while active, the component leaves the strips hidden, unlike set_active(false)
  // above, which brought them back.
  engine.destroy(at("Check"));
  frames(1);
  EXPECT_FALSE(at("Strip")->active_self());
  EXPECT_TRUE(zr::log().has_line("checked destroy"));
}

TEST_F(AdsTest, AdIconOpensOnlyHttpsStorePages) {
  scene(R"({"name": "Icon", "components": [{"type": "Adiconscript"}, {"type": "SPLASH_ADS"}, {"type": "PANEL_ADS"}]})");
  zr::Object* icon = at("Icon");
  const zr::ClassInfo* cls = zr::Registry::global().find("Adiconscript");
  ASSERT_NE(cls, nullptr);
  // The operation call succeeds for all three addresses, so a refusal shows only in the list of
  // opened pages.
  for (const char* url : {"https://zorvo-games.example/games", "http://plain.example/", "file:///etc/passwd"})
    ASSERT_TRUE(zr::call_operation(*icon, *cls, *cls->op("Ad_icon"), zr::Arg{std::string(url)}));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://zorvo-games.example/games");
  EXPECT_TRUE(recording->requests().empty()) << "markers ask for nothing";
}

TEST_F(AdsTest, ExactlyOneBannerObjectAfterFiveReturnsToTheMenu) {
  // Consent is stored beforehand, so the first scene moves on to the menu without a tap.
  zr::settings().write_int("agree", 1);
  ASSERT_TRUE(load(engine.build_list().at(0)));
  ASSERT_TRUE(run_until_scene("Zorvo_Main", 15));
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(load("Render_Check"));  // somewhere else, then back as MENU does
    frames(2);
    // load() switches at once, while this request is carried out during the frames that follow,
    // hence the check of the scene name after them.
    engine.load_scene("Zorvo_Main");
    frames(2);
    ASSERT_EQ(engine.scene_name(), "Zorvo_Main");
  }
  EXPECT_EQ(kept_banners(), 1u);
  EXPECT_EQ(recording->count(K::ShowSmallBanner), 1u);
  EXPECT_NE(engine.find_path("AdsHost"), nullptr);
}

}  // namespace
}  // namespace zorvo::test
