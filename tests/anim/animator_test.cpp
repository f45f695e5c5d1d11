/*
 * Drives an Animator through a real Engine, one frame at a time, and checks the state it reports,
 * the transforms of the parts it poses and the lines it logs. The fixture builds a passenger with
 * six named parts, collects log lines in a vector and names a controller file; tests then set
 * parameters or play states and step frames, because a transition is taken when a frame runs. Some
 * tests write their own controller file, which moves the process-wide asset root, so the root and
 * the controller cache are put back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/anim/controller_library.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/assets.h"

namespace zr {
namespace {

// Receives animation events.
class StepCounter final : public Component {
 public:
  ZR_COMPONENT(StepCounter);
  // The operation names are what the "op" entries in the event JSON refer to, so they must match
  // that text. "Land" takes a float, which lets a test pass an int argument and watch it being
  // converted.
  static void describe(ClassBuilder<StepCounter>& c) { c.op("Step", &StepCounter::step).op("Land", &StepCounter::land); }
  void step() { ++steps; }
  void land(float h) { landed = h; }
  int steps = 0;
  float landed = 0;
};

// Gives the size of the turn whatever its axis or direction, so -25 about x reads as 25. Parts are
// created without a rotation, which makes this their distance from rest.
float degrees_from_rest(const Object& o) { return glm::degrees(glm::angle(o.local_rotation())); }

// A passenger model: a root with the parts the poses move.
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_anim_components();
    Registry::global().add<StepCounter>();
    // The asset root's one line (logged when it is first looked up) is not the animator's.
    set_log_sink([this](std::string_view l) {
      // The view is copied into an owned string because the lines are read long after the sink
      // call has returned.
      if (!l.starts_with("assets: ")) log.emplace_back(l);
    });
    passenger = engine.create_object("Passenger");
    // Poses address parts by name, so these must be children with exactly the names that the poses
    // use.
    for (const char* part : {"Body", "Head", "LeftArm", "RightArm", "LeftLeg", "RightLeg"})
      parts.push_back(engine.create_object(part, passenger));
    anim = passenger->add<Animator>();
    // Assigning the path reads nothing yet; the file is loaded when a frame runs or the animator
    // is asked about it. That leaves a test free to replace the path first.
    anim->controller = "animators/passenger.json";
  }
  void TearDown() override {
    // The sink captures this fixture. Since log is declared after engine it is destroyed first, so
    // the sink has to go before the engine shuts down and possibly logs.
    set_log_sink({});
    if (changed_assets) set_assets_dir({});
    // The cache outlives the test, so a controller read from a scratch folder would otherwise be
    // there for the next one.
    anim::clear_controller_cache();
  }
  Object* part(const char* name) const { return passenger->find(name); }
  // Steps of 1/60 s, so 15 frames are a quarter of a second and 60 are one second.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame_seconds(1.0 / 60);
  }
  // Points the asset root at a scratch folder holding one controller file.
  std::string scratch_controller(const std::string& text) {
    // The process id keeps test processes that run side by side out of each other's folder. Within
    // one process the same file is overwritten.
    auto dir = std::filesystem::temp_directory_path() / ("zr_anim_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "animators");
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // anything loads it.
    std::ofstream(dir / "animators" / "test.json") << text;
    changed_assets = true;
    set_assets_dir(dir);
    // The same relative name may have been loaded before with other text.
    anim::clear_controller_cache();
    return "animators/test.json";
  }

  Engine engine;
  Object* passenger = nullptr;
  std::vector<Object*> parts;
  Animator* anim = nullptr;
  std::vector<std::string> log;
  bool changed_assets = false;
};

// Euler angle in -180..180.
float signed_x(const Object& o) {
  // Angles above 180 are brought to the negative side: 330 becomes -30, while 180 stays.
  float x = to_euler_degrees(o.local_rotation()).x;
  return x > 180 ? x - 360 : x;
}

TEST_F(AnimatorTest, ParametersDriveStatesAndPoses) {
  frames(1);
  EXPECT_EQ(anim->current_state(), "Idle");
  // The limit is 10 degrees, not 0, because the idle pose may move the arm a little.
  EXPECT_LT(degrees_from_rest(*part("RightArm")), 10);
  anim->set_bool("HandCall", true);
  EXPECT_TRUE(anim->get_bool("HandCall"));
  frames(2);
  EXPECT_EQ(anim->current_state(), "Wave");
  EXPECT_GT(degrees_from_rest(*part("RightArm")), 90) << "arm raised to wave";
  anim->set_bool("HandCall", false);
  frames(2);
  EXPECT_EQ(anim->current_state(), "Idle");
  EXPECT_LT(degrees_from_rest(*part("RightArm")), 10) << "back near rest";

  anim->set_bool("SitCar", true);
  frames(2);
  EXPECT_EQ(anim->current_state(), "Sit");
  EXPECT_NEAR(part("Body")->local_position().y, -0.35f, 1e-4);
  EXPECT_NEAR(degrees_from_rest(*part("LeftLeg")), 90, 0.5);
  // The message is evaluated only if the check fails, so front() is not called on an empty log.
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(AnimatorTest, MirrorSwapsTheWalk) {
  anim->set_float("Vertical", 0.2f);
  frames(1);
  ASSERT_EQ(anim->current_state(), "Walk");
  // Giving a time puts the walk at a quarter stride, where the legs are far apart, and evaluate(0)
  // poses the parts there without moving time on.
  anim->play("Walk", 0.25f);
  anim->evaluate(0);
  float left = signed_x(*part("LeftLeg"));
  float right = signed_x(*part("RightLeg"));
  // Makes sure the legs really differ; with both near 0 the swap below would pass without any
  // mirroring.
  EXPECT_LT(left, -20);
  anim->set_bool("Mirror", true);
  anim->play("Walk", 0.25f);
  anim->evaluate(0);
  EXPECT_NEAR(signed_x(*part("LeftLeg")), right, 1e-3);
  EXPECT_NEAR(signed_x(*part("RightLeg")), left, 1e-3);
}

TEST_F(AnimatorTest, PlayingTheStateAlreadyPlayingCarriesOnUnlessATimeIsGiven) {
  frames(1);
  anim->play("EnterRickshawR");
  frames(6);
  const float t = anim->normalized_time();
  // Time must have moved from 0, or carrying on and starting over would look the same. Six frames
  // are 0.1 s.
  ASSERT_GT(t, 0.0f);
  anim->play("EnterRickshawR");
  EXPECT_FLOAT_EQ(anim->normalized_time(), t);
  anim->play("EnterRickshawR", 0);
  EXPECT_FLOAT_EQ(anim->normalized_time(), 0);
}

TEST_F(AnimatorTest, PlayByNameRunsTheDoorEntry) {
  frames(1);
  anim->play("EnterRickshawR");
  EXPECT_EQ(anim->current_state(), "EnterRickshawR");
  frames(15);  // a quarter second: halfway through the step
  float mid = part("Body")->local_position().x;
  EXPECT_LT(mid, -0.1f);
  // With the 15 frames before, 35 frames make about 0.58 s, past the end of the half-second step.
  frames(20);
  EXPECT_EQ(anim->current_state(), "EnterRickshawR");
  EXPECT_FLOAT_EQ(anim->normalized_time(), 1.0f);
  EXPECT_LT(part("Body")->local_position().x, -0.45f) << "holds the seat it stepped into";
  log.clear();
  // An unknown state name leaves the current state running and costs one log line.
  anim->play("Fly");
  EXPECT_EQ(anim->current_state(), "EnterRickshawR");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("no state \"Fly\""), std::string::npos) << log[0];
}

TEST_F(AnimatorTest, MissingParameterIsOneLogLine) {
  frames(1);
  log.clear();
  anim->set_bool("Honk", true);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("no parameter \"Honk\""), std::string::npos) << log[0];
  EXPECT_NE(log[0].find("Passenger"), std::string::npos) << log[0];
  // Reading a missing parameter gives 0 and logs as well, hence the second line.
  EXPECT_EQ(anim->get_float("Speed"), 0.0f);
  EXPECT_EQ(log.size(), 2u);
  anim->set_integer("SitCar", 1);  // wrong kind
  ASSERT_EQ(log.size(), 3u);
  EXPECT_NE(log[2].find("is not an int"), std::string::npos) << log[2];
  // The refused int write left the bool at its default.
  EXPECT_FALSE(anim->get_bool("SitCar"));
  frames(2);
  EXPECT_EQ(anim->current_state(), "Idle");
}

TEST_F(AnimatorTest, BadControllerFileIsNamedOnceAndLeavesItIdle) {
  // "loop" is given a string where a bool is needed, so the whole file is refused.
  anim->controller = scratch_controller(R"({"states": [{"name": "A", "pose": "idle", "loop": "yes"}]})");
  log.clear();
  frames(3);
  // With no controller loaded, setting a parameter adds no complaint of its own; the count below
  // stays at one.
  anim->set_bool("HandCall", true);
  EXPECT_EQ(anim->current_state(), "");
  EXPECT_FALSE(anim->loaded());
  ASSERT_EQ(log.size(), 1u) << "reported once, not every frame";
  EXPECT_NE(log[0].find("animators/test.json"), std::string::npos) << log[0];
  EXPECT_NE(log[0].find("loop"), std::string::npos) << log[0];

  // A changed path is a new attempt, and loaded() alone is enough to start it, with no frame in
  // between.
  anim->controller = "animators/not_there.json";
  EXPECT_FALSE(anim->loaded());
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[1].find("animators/not_there.json"), std::string::npos) << log[1];
  anim->controller = "../secrets.json";
  EXPECT_FALSE(anim->loaded());
  EXPECT_NE(log.back().find("leaves the assets folder"), std::string::npos) << log.back();
}

TEST_F(AnimatorTest, EventsCallOperationsOnTheObject) {
  auto* counter = passenger->add<StepCounter>();
  anim->controller = scratch_controller(R"({
    "states": [{"name": "Walk", "pose": "walk", "duration": 1.0,
                "events": [{"time": 0.25, "op": "Step"}, {"time": 0.75, "op": "Step"},
                           {"time": 0.5, "op": "Land", "component": "StepCounter", "arg": 2},
                           {"time": 0.9, "op": "Nobody"}]}]
  })");
  log.clear();
  for (int i = 0; i < 120; ++i) engine.frame_seconds(1.0 / 60);  // two passes
  // Two "Step" events per one-second pass, over 120 frames or two seconds, make 4.
  EXPECT_EQ(counter->steps, 4);
  EXPECT_FLOAT_EQ(counter->landed, 2.0f) << "an int argument reaches a float operation";
  ASSERT_EQ(log.size(), 2u) << "the missing receiver is logged on each pass";
  EXPECT_NE(log[0].find("Nobody"), std::string::npos) << log[0];
}

TEST_F(AnimatorTest, ScaledTimeAndEnabling) {
  frames(1);
  anim->set_bool("SitCar", true);
  frames(1);
  ASSERT_EQ(anim->current_state(), "Sit");
  float t = anim->state_time();
  engine.set_time_scale(0);
  frames(30);
  EXPECT_FLOAT_EQ(anim->state_time(), t) << "frozen at time scale 0";
  engine.set_time_scale(0.5f);
  // One real second at half speed adds 0.5 s of state time.
  frames(60);
  EXPECT_NEAR(anim->state_time(), t + 0.5f, 1e-3);
  // Back at full speed, so that disabling alone explains the held time below.
  engine.set_time_scale(1);

  anim->set_enabled(false);
  float held = anim->state_time();
  frames(30);
  EXPECT_FLOAT_EQ(anim->state_time(), held) << "a disabled animator does not run";
  anim->set_enabled(true);  // the ramp and stunt animators are switched on to start over
  EXPECT_EQ(anim->current_state(), "Idle");
  EXPECT_FALSE(anim->get_bool("SitCar"));
}

TEST_F(AnimatorTest, RegisteredForScenes) {
  const ClassInfo& cls = Registry::of<Animator>();
  EXPECT_NE(cls.field("controller"), nullptr);
  ASSERT_NE(cls.op("Play"), nullptr);
  frames(1);
  // Calls by name with just the state, leaving out the start time that play() can also take.
  cls.op("Play")->call(anim, Arg{std::string("Talk")});
  EXPECT_EQ(anim->current_state(), "Talk");
}

TEST_F(AnimatorTest, RampRaisesWhenEnabled) {
  Object* ramp_root = engine.create_object("RampRig");
  Object* ramp = engine.create_object("Ramp", ramp_root);
  auto* a = ramp_root->add<Animator>();
  // Disabled before the first frame runs, so the ten frames below must leave the ramp flat.
  a->set_enabled(false);
  a->controller = "animators/ramp.json";
  frames(10);
  EXPECT_FLOAT_EQ(degrees_from_rest(*ramp), 0);
  a->set_enabled(true);
  // One and a half seconds, enough for the raise to end; the pose turns to -25, which reads here
  // as 25.
  frames(90);
  EXPECT_NEAR(degrees_from_rest(*ramp), 25, 0.1);
}

}  // namespace
}  // namespace zr
