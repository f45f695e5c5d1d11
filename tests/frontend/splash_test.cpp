// From launch to the menu on the real scene files: the consent panel on the first launch,
// the splash picture and its 7 s, the loading scene and its bar, and the menu.
#include "frontend/Splash.h"
#include "frontend/splashlaoding.h"
#include "tests/frontend/frontend_fixture.h"

namespace zorvo::test {
namespace {

class SplashTest : public FrontendTest {
 protected:
  bool launch() { return load(engine.build_list().at(0)); }
};

TEST_F(SplashTest, BuildListRunsSplashLoadingMenuGameplay) {
  const std::vector<std::string> expected{"Zorvo_Splash", "Zorvo_Loading", "Zorvo_Main", "Zorvo_Lastscene"};
  EXPECT_EQ(engine.build_list(), expected);
}

TEST_F(SplashTest, FirstLaunchWaitsForConsentForeverThenLoadsIndexOne) {
  ASSERT_TRUE(launch());
  seconds(120);
  EXPECT_EQ(engine.scene_name(), "Zorvo_Splash");
  EXPECT_TRUE(shown("Canvas/Privacy"));
  EXPECT_FALSE(shown("Canvas/Splashe"));
  EXPECT_EQ(at("Splash")->get<Splash>()->scene_load(), nullptr) << "no load may start before consent";
  EXPECT_EQ(key_value("agree"), 0);

  tap("Canvas/Privacy/Box/Agree");
  EXPECT_EQ(key_value("agree"), 1);
  EXPECT_FALSE(shown("Canvas/Privacy"));
  EXPECT_TRUE(shown("Canvas/Splashe"));
  seconds(6.8);
  EXPECT_EQ(engine.scene_name(), "Zorvo_Splash");
  EXPECT_EQ(at("Splash")->get<Splash>()->scene_load(), nullptr);
  ASSERT_TRUE(run_until_scene("Zorvo_Loading", 3));
  ASSERT_TRUE(run_until_scene("Zorvo_Main", 5)) << "build index 1 leads to the menu";
}

TEST_F(SplashTest, SecondLaunchShowsThePictureAtOnce) {
  zr::settings().write_int("agree", 1);
  ASSERT_TRUE(launch());
  frames(1);
  EXPECT_FALSE(shown("Canvas/Privacy"));
  EXPECT_TRUE(shown("Canvas/Splashe"));
  seconds(6.9);
  EXPECT_EQ(engine.scene_name(), "Zorvo_Splash");
  EXPECT_TRUE(run_until_scene("Zorvo_Loading", 3));
}

TEST_F(SplashTest, TheLoadingBarFollowsTheBackgroundLoad) {
  zr::settings().write_int("agree", 1);
  ASSERT_TRUE(launch());
  EXPECT_FALSE(shown("Canvas/Splashe/Bar")) << "no bar before a load starts";
  ASSERT_TRUE(run_until([&] { return at("Splash")->get<Splash>()->scene_load() != nullptr; }, 8));
  frames(1);
  const zr::SceneLoad* load = at("Splash")->get<Splash>()->scene_load();
  ASSERT_NE(load, nullptr);
  EXPECT_TRUE(shown("Canvas/Splashe/Bar"));
  // The bar shows the load's own progress, frame by frame.
  float last = -1;
  while (engine.scene_name() == "Zorvo_Splash") {
    const float fill = at("Canvas/Splashe/Bar/Fill")->get<zr::Image>()->fill_amount();
    EXPECT_NEAR(fill, load->done ? 1.0f : load->progress, 1e-6);
    EXPECT_GE(fill, last);
    last = fill;
    frames(1);
  }
  EXPECT_EQ(engine.scene_name(), "Zorvo_Loading");
  ASSERT_TRUE(run_until([&] { return engine.find<splashlaoding>() && engine.find<splashlaoding>()->scene_load(); }, 3));
  frames(1);
  EXPECT_TRUE(shown("Canvas/Bar"));
}

TEST_F(SplashTest, ConsentSurvivesAQuitBeforeTheSevenSeconds) {
  ASSERT_TRUE(launch());
  tap("Canvas/Privacy/Box/Agree");
  seconds(2);
  engine.unload_scene();  // the player quits
  ASSERT_TRUE(launch());
  frames(1);
  EXPECT_FALSE(shown("Canvas/Privacy"));
  EXPECT_TRUE(shown("Canvas/Splashe"));
}

TEST_F(SplashTest, KeyboardAgreesAndPolicyOpensTheConfiguredPage) {
  ASSERT_TRUE(launch());
  tap("Canvas/Privacy/Box/Policy");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].rfind("https://", 0), 0u) << opened[0];
  key("Return");
  EXPECT_EQ(key_value("agree"), 1);
}

TEST_F(SplashTest, LoadingScriptReloadsIndexOneWhenTheMenuNeverArrives) {
  // The loading scene alone, its background load held back: after 5 s the loader scene
  // starts over at once rather than hang.
  ASSERT_TRUE(load("Zorvo_Loading"));
  at("Loader")->get<splashlaoding>()->set_enabled(false);
  seconds(4.9);
  EXPECT_EQ(engine.scene_name(), "Zorvo_Loading");
  const zr::Handle<zr::Object> first(at("Loader"));
  seconds(0.3);
  EXPECT_EQ(engine.scene_name(), "Zorvo_Loading");
  EXPECT_FALSE(first) << "a fresh copy of build index 1";
  EXPECT_NE(engine.find_path("Loader"), nullptr);
}

}  // namespace
}  // namespace zorvo::test
