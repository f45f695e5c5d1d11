// The phone calls as the gameplay scene stages them: each of the eight plays through, answered
// with its own call button, with every caption typed out before it goes, and hands over to a
// level start placed once, the chase camera on top and the driving screen back.
#include <map>

#include "passengers/CallSkip.h"
#include "passengers/CutSceneBase.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/ui/pointer.h"
#include "platform/ui/widgets.h"
#include "presentation/TypedCaption.h"
#include "tests/passengers/passenger_fixture.h"

namespace zorvo::test {
namespace {

class StagedCall : public GameTest, public ::testing::WithParamInterface<int> {
 protected:
  void load_level(int level) {
    zr::settings().write_int("Mode", 0);
    zr::settings().write_int("CurrentLevel", level);
    zr::use_scene_files(engine);
    std::string error;
    ASSERT_TRUE(engine.load_scene_now("Zorvo_Lastscene", &error)) << error;
    engine.frame_seconds(kFrame);
  }
  bool on(const std::string& path) {
    zr::Object* o = engine.find_path(path);
    return o && o->active();
  }
  size_t live(const char* tag) {
    size_t n = 0;
    for (zr::Object* o : engine.find_all_with_tag(tag)) n += o->active() ? 1 : 0;
    return n;
  }
  zr::Object* top_camera() {
    zr::Camera* best = nullptr;
    for (zr::Camera* c : engine.find_all<zr::Camera>())
      if (!best || c->priority > best->priority) best = c;
    return best ? &best->object() : nullptr;
  }
  std::map<std::string, bool> last_;  // per caption: typed out in the last frame it showed
};

TEST_P(StagedCall, PlaysThroughAndHandsOverToTheLevelStart) {
  const int n = GetParam();
  const std::string scene = "Calls/CallScene" + std::to_string(n), hud = "Canvas/CallHUD" + std::to_string(n);
  load_level(n == 2 ? 1 : 0);
  if (n > 2) {
    // Levels 3 to 8 are not in the scene yet: skip level 1's call and open this one by hand,
    // as its level's first passenger will.
    zr::ui::press(*at("Canvas/CallHUD1/Skip"));
    seconds(1.5);
    at(scene)->set_active(true);
    at(hud)->set_active(true);
    at("Canvas/StartButton")->set_active(false);
    auto* cut = at(scene)->get<CutSceneBase>();
    const zr::ClassInfo& cls = cut->class_info();
    zr::call_operation(*at(scene), cls, *cls.op(n == 8 ? "cutscene" : "StartAnim"), {});
  }
  ASSERT_TRUE(on(scene));
  EXPECT_EQ(top_camera()->path().rfind(scene, 0), 0u) << "a cut-scene camera is on top, not " << top_camera()->path();
  EXPECT_FALSE(on("Canvas/StartButton/StartButton1"));

  int answers = 0, captions_seen = 0;
  bool caller_was_on = false, driver_was_on = false;
  auto check_caption = [&](const char* name, bool& was_on) {
    zr::Object* o = at(hud + "/" + name);
    const bool now_on = o->active();
    if (now_on && !was_on) ++captions_seen;
    if (now_on) {
      auto* caption = o->get<TypedCaption>();
      const std::string& shown = o->get<zr::Text>()->text;
      // Whatever is on screen is a start of the line.
      EXPECT_EQ(caption->message.compare(0, shown.size(), shown), 0) << name;
      if (!caption->typing()) {
        EXPECT_EQ(shown, caption->message);
      }
      // The last frame it shows, it shows all of it.
      was_on = true;
      last_[name] = !caption->typing();
    } else if (was_on) {
      EXPECT_TRUE(last_[name]) << name << " went before it was typed out";
      was_on = false;
    }
  };
  for (double t = 0; t < 150 && on(scene); t += kFrame) {
    if (on(hud + "/CallButton")) {
      zr::ui::press(*at(hud + "/CallButton"));
      ++answers;
    }
    check_caption("PassangerText", caller_was_on);
    check_caption("DriverText", driver_was_on);
    engine.frame_seconds(kFrame);
  }
  ASSERT_FALSE(on(scene)) << "the fade puts the scene away";
  EXPECT_EQ(answers, n <= 6 ? 1 : 0);
  EXPECT_EQ(captions_seen, 2);
  for (const std::string& gone : {hud, "Canvas/CallFade" + std::to_string(n)}) EXPECT_FALSE(on(gone)) << gone;
  for (const char* back : {"Canvas/StartButton/StartButton1", "Canvas/PauseButton", "Canvas/Help", "Canvas/Time", "VehicleCamera"})
    EXPECT_TRUE(on(back)) << back;
  EXPECT_EQ(top_camera(), at("VehicleCamera"));
  EXPECT_EQ(engine.time_scale(), 1.0f);
  EXPECT_EQ(live("Player"), 1u);
  EXPECT_EQ(live("PickPoint"), 1u);
  for (const auto& line : zr::log().lines()) {
    EXPECT_EQ(line.find("parameter"), std::string::npos) << line;
    EXPECT_EQ(line.find("event target"), std::string::npos) << line;
  }
}

// The opening call's skip: large and labelled from the first second. The first time a
// level is played Enter answers the call; once its call was heard, the skip is the focus
// and Enter skips.
TEST_F(StagedCall, SkipCallIsBigFromTheStartAndTheFocusOnALevelHeardBefore) {
  auto* input = engine.add_system(std::make_unique<zr::InputSystem>(engine));
  load_level(0);
  ASSERT_TRUE(on("Canvas/CallHUD1/Skip")) << "from the call's first second";
  EXPECT_EQ(at("Canvas/CallHUD1/Skip/Label")->get<zr::Text>()->text, "Skip call");
  const zr::ScreenRect r = zr::ui::screen_rect(*at("Canvas/CallHUD1/Skip"), {1280, 720});
  EXPECT_GE(r.w, 200.0f) << "a control a thumb finds at once";
  EXPECT_GE(r.h, 64.0f);
  EXPECT_FALSE(at("Canvas/CallHUD1")->get<CallSkip>()->focused()) << "never heard: no focus";
  EXPECT_EQ(input->target_of_key("Return"), nullptr) << "nothing to answer before the ring";
  // Heard to its end once (skipped here): the next start of the level focuses the skip.
  zr::ui::press(*at("Canvas/CallHUD1/Skip"));
  seconds(1.5);
  EXPECT_EQ(zr::settings().read_int(CallSkip::heard_key(0)), 1);

  load_level(0);
  ASSERT_TRUE(on("Canvas/CallHUD1"));
  EXPECT_TRUE(at("Canvas/CallHUD1")->get<CallSkip>()->focused());
  EXPECT_EQ(input->target_of_key("Return"), at("Canvas/CallHUD1/Skip"));
  seconds(3.6);  // the phone rings: Enter still skips, not answers
  ASSERT_TRUE(on("Canvas/CallHUD1/CallButton"));
  EXPECT_EQ(input->target_of_key("Return"), at("Canvas/CallHUD1/Skip"));
  input->key_down("Return");
  engine.frame_seconds(kFrame);
  input->key_up("Return");
  seconds(1.5);
  EXPECT_FALSE(on("Calls/CallScene1")) << "Enter skipped the call";
  EXPECT_TRUE(on("Canvas/StartButton/StartButton1"));
}

// The level-start call of the driving screen: once it is over and the game runs again, the
// call panel shows its two lines in turn and closes itself.
TEST_F(StagedCall, CallPanelFollowsTheAnsweredLevelStartCall) {
  load_level(0);
  zr::ui::press(*at("Canvas/CallHUD1/Skip"));
  seconds(1.5);
  zr::ui::press(*at("Canvas/StartButton/StartButton1"));
  ASSERT_TRUE(run_until([&] { return on("Canvas/Phonebtn"); }, 8));
  EXPECT_EQ(engine.time_scale(), 0.0f);
  zr::ui::press(*at("Canvas/Phonebtn"));
  seconds(3.2);
  EXPECT_FALSE(on("Canvas/CallPanel")) << "not while the game is frozen for the call";
  ASSERT_TRUE(run_until([&] { return on("Canvas/CallPanel"); }, 0.3));
  EXPECT_EQ(engine.time_scale(), 1.0f);
  const double t0 = now();
  EXPECT_TRUE(on("Canvas/CallPanel/Line0"));
  EXPECT_FALSE(on("Canvas/CallPanel/Line1"));
  run_to(t0 + 3.05);
  EXPECT_TRUE(on("Canvas/CallPanel/Line1"));
  run_to(t0 + 9.95);
  EXPECT_TRUE(on("Canvas/CallPanel"));
  run_to(t0 + 10.05);
  EXPECT_FALSE(on("Canvas/CallPanel"));
}

INSTANTIATE_TEST_SUITE_P(Scenes, StagedCall, ::testing::Range(1, 9),
                         [](const auto& info) { return "CutScene" + std::to_string(info.param); });

}  // namespace
}  // namespace zorvo::test
