// From launch to the menu on the real scene files: the consent panel on the first launch,
// the splash picture and its 7 s, the loading scene and its bar, and the menu.
#include "frontend/Splash.h"
#include "frontend/splashlaoding.h"
#include "platform/scene/scene_file.h"
#include "tests/frontend/frontend_fixture.h"

namespace zorvo::test {
namespace {

// Runs the launch path from the first scene in the build list to the menu and checks that each
// wait holds and then ends. launch loads entry 0; the tests then pass time, tap or press keys and
// look at the scene name, the panels and the pending load. Consent is stored under agree, and a
// test that writes it beforehand skips the panel. A scene change destroys the objects of the old
// scene, so tests that look across one hold handles rather than pointers.
class SplashTest : public FrontendTest {
 protected:
  bool launch() {
    const bool ok = load(engine.build_list().at(0));
    frames(1);
    return ok;
  }
};

TEST_F(SplashTest, BuildListRunsSplashLoadingMenuGameplay) {
  const std::vector<std::string> expected{"Zorvo_Splash", "Zorvo_Loading", "Zorvo_Main", "Zorvo_Lastscene"};
  EXPECT_EQ(engine.build_list(), expected);
}

TEST_F(SplashTest, FirstLaunchWaitsForConsentForeverThenLoadsIndexOne) {
  ASSERT_TRUE(launch());
  // Far longer than the 7 s of the splash picture, so a timer that ran on behind the panel would
  // show.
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
  // The 7 s count from the tap on Agree, not from the launch 120 s earlier: at 6.8 s no load has
  // begun.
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
  // Index 1 made a big scene (five roots of 400 objects), so the load takes frames to watch.
  std::string big = R"({"objects": [)";
  // Each comma goes before an item unless it is the first, as JSON allows no trailing one. The
  // result has 5 blocks with 400 parts each, 2005 objects in all.
  for (int r = 0; r < 5; ++r) {
    big += std::string(r ? "," : "") + R"({"name": "Block)" + std::to_string(r) + R"(", "children": [)";
    for (int i = 0; i < 400; ++i) big += std::string(i ? "," : "") + R"({"name": "Part"})";
    big += "]}";
  }
  big += "]}";
  // The normal source is taken first so that the replacement can pass other names on to it;
  // without that, Zorvo_Splash could not be loaded.
  zr::SceneSource files = zr::scene_files();
  engine.set_scene_source([files, big](zr::Engine& e, const std::string& name) {
    return name == "Big" ? zr::scene_from_text("Big.json", big) : files(e, name);
  });
  engine.set_build_list({"Zorvo_Splash", "Big"});
  zr::settings().write_int("agree", 1);
  ASSERT_TRUE(launch());
  const zr::Handle<Splash> splash(at("Splash")->get<Splash>());
  frames(1);
  EXPECT_FALSE(shown("Canvas/Splashe/Bar")) << "no bar before a load starts";
  ASSERT_TRUE(run_until([&] { return splash->scene_load() != nullptr; }, 8));
  std::vector<float> fills;
  // The handle turns empty when the new scene replaces the splash, which ends the loop; load and
  // bar are read only while the splash lives.
  while (splash) {
    const zr::SceneLoad* load = splash->scene_load();
    const float fill = at("Canvas/Splashe/Bar/Fill")->get<zr::Image>()->fill_amount();
    EXPECT_TRUE(shown("Canvas/Splashe/Bar"));
    EXPECT_LE(fill, load->done ? 1.0f : load->progress + 1e-6f) << "never ahead of the load";
    if (!fills.empty()) {
      EXPECT_GE(fill, fills.back());
    }
    fills.push_back(fill);
    frames(1);
  }
  EXPECT_EQ(engine.scene_name(), "Big");
  // The bar shows the load's own steps (here: parsed, then built), not a timed animation.
  EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [](float f) { return f > 0 && f < 1; }));
}

TEST_F(SplashTest, TheLoadingSceneShowsItsOwnBar) {
  ASSERT_TRUE(load("Zorvo_Loading"));
  const zr::Handle<splashlaoding> loader(at("Loader")->get<splashlaoding>());
  seconds(1.5);
  EXPECT_FALSE(shown("Canvas/Bar"));
  EXPECT_EQ(loader->scene_load(), nullptr);
  // An empty handle counts too: the load may start and finish between two looks, taking the loader
  // away with its scene.
  ASSERT_TRUE(run_until([&] { return !loader || loader->scene_load(); }, 1));
  EXPECT_TRUE(run_until_scene("Zorvo_Main", 3));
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

// The policy button always answers: the browser opening, or, with none to open, where the
// page is.
TEST_F(SplashTest, ThePolicyButtonSaysWhatHappened) {
  ASSERT_TRUE(launch());
  EXPECT_FALSE(shown("Canvas/Privacy/Box/PolicyNote"));
  tap("Canvas/Privacy/Box/Policy");
  ASSERT_TRUE(shown("Canvas/Privacy/Box/PolicyNote"));
  EXPECT_EQ(at("Canvas/Privacy/Box/PolicyNote")->get<zr::Text>()->text, "Opening the privacy policy in your browser");
  zr::set_url_launcher([](const std::vector<std::string>&) { return false; });  // no browser here
  tap("Canvas/Privacy/Box/Policy");
  const std::string& said = at("Canvas/Privacy/Box/PolicyNote")->get<zr::Text>()->text;
  EXPECT_EQ(said.rfind("No browser could be opened. The policy is at https://", 0), 0u) << said;
}

TEST_F(SplashTest, LoadingScriptReloadsIndexOneWhenTheMenuNeverArrives) {
  // The loading scene alone, its background load held back: after 5 s the loader scene
  // starts over at once rather than hang.
  ASSERT_TRUE(load("Zorvo_Loading"));
  at("Loader")->get<splashlaoding>()->set_enabled(false);
  seconds(4.9);
  EXPECT_EQ(engine.scene_name(), "Zorvo_Loading");
  // The scene's name is the same before and after the restart, so the emptied handle is what
  // proves that the objects were made anew.
  const zr::Handle<zr::Object> first(at("Loader"));
  seconds(0.3);
  EXPECT_EQ(engine.scene_name(), "Zorvo_Loading");
  EXPECT_FALSE(first) << "a fresh copy of build index 1";
  EXPECT_NE(engine.find_path("Loader"), nullptr);
}

// The menu padded to load slowly (its build held back for 600 frames, about 10 s): the
// loading scene's own 5 s request is stale while that load is under way, so the loading
// scene stays as it is, its bar goes on, and the menu arrives once built and stays.
TEST_F(SplashTest, ASlowMenuLoadIsNotRestartedByTheLoadingScene) {
  class Stalled : public zr::SceneJob {
   public:
    Stalled(std::unique_ptr<zr::SceneJob> inner, int frames) : inner_(std::move(inner)), frames_(frames) {}
    bool step(zr::Engine& e) override { return --frames_ > 0 ? false : inner_->step(e); }
    float progress() const override { return frames_ > 0 ? 0.0f : inner_->progress(); }
    bool failed() const override { return inner_->failed(); }
    const std::string& error() const override { return inner_->error(); }
    void commit(zr::Engine& e) override { inner_->commit(e); }

   private:
    std::unique_ptr<zr::SceneJob> inner_;
    int frames_;
  };
  zr::SceneSource files = zr::scene_files();
  engine.set_scene_source([files](zr::Engine& e, const std::string& name) -> std::unique_ptr<zr::SceneJob> {
    auto job = files(e, name);
    if (name != "Zorvo_Main" || !job) return job;
    return std::make_unique<Stalled>(std::move(job), 600);
  });
  ASSERT_TRUE(load("Zorvo_Loading"));
  const zr::Handle<zr::Object> loader(at("Loader"));
  seconds(8);
  EXPECT_EQ(engine.scene_name(), "Zorvo_Loading");
  EXPECT_TRUE(loader) << "the loading scene was started over while the menu was loading";
  ASSERT_TRUE(run_until_scene("Zorvo_Main", 10));
  seconds(7);
  EXPECT_EQ(engine.scene_name(), "Zorvo_Main") << "a stale request took the menu back to the loading scene";
}

}  // namespace
}  // namespace zorvo::test
