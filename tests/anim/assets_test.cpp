// The game's controller files: they parse, use only known poses, and define the names the
// game's components set.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/anim/controller.h"
#include "platform/anim/machine.h"
#include "platform/anim/pose.h"
#include "platform/scene/assets.h"

namespace zr::anim {
namespace {

// load_controller_file is given a plain file path, so the asset root is joined on here. It is
// asked for on each call, not stored.
std::string animators_dir() { return (assets_dir() / "animators").string(); }

// Parses the file anew on every call and hands it over in the shared, const form that StateMachine
// is built from. A file that does not parse throws, which fails the calling test.
std::shared_ptr<const ControllerDef> load(const char* name) {
  return std::make_shared<const ControllerDef>(load_controller_file(animators_dir() + "/" + name));
}

TEST(AnimatorAssets, EveryFileParsesWithKnownPoses) {
  // Counted so that an empty folder, where the loop body would not run, fails the test instead of
  // passing it.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(animators_dir())) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    // Declared outside the macro because the assignment happens in a block of its own, and the
    // result is needed afterwards.
    ControllerDef d;
    ASSERT_NO_THROW(d = load_controller_file(entry.path().string())) << entry.path();
    // A bad pose is noted and the loop goes on, so one run lists them all; a file that does not
    // parse ends the test.
    for (const auto& s : d.states) EXPECT_TRUE(has_pose(s.pose)) << entry.path() << " state " << s.name << " pose " << s.pose;
  }
  EXPECT_GT(files, 0);
}

// One row says that this controller file must define this parameter with this type.
struct Needed {
  const char* file;
  const char* param;
  ParamType type;
};

// Runs the same check once per row, so a missing name is reported as its own test.
class AnimatorVocabulary : public ::testing::TestWithParam<Needed> {};

TEST_P(AnimatorVocabulary, Defined) {
  auto d = load(GetParam().file);
  int i = d->param_index(GetParam().param);
  // A negative index means the name is not defined. Stopping here keeps it from being cast to a
  // huge size_t and used below.
  ASSERT_GE(i, 0) << GetParam().param;
  // The name alone is not enough: the state machine refuses a setter of the wrong type, so a
  // changed type would leave the component's writes without effect.
  EXPECT_EQ(d->params[static_cast<size_t>(i)].type, GetParam().type);
}

// Spelling differs between files, such as "Stop" in driver.json and "stop" in
// traffic_vehicle.json, so a row has to copy the name as its own file has it.
INSTANTIATE_TEST_SUITE_P(Game, AnimatorVocabulary,
                         ::testing::Values(Needed{"passenger.json", "HandCall", ParamType::Bool},
                                           Needed{"passenger.json", "Vertical", ParamType::Float},
                                           Needed{"passenger.json", "Mirror", ParamType::Bool},
                                           Needed{"passenger.json", "SitCar", ParamType::Bool},
                                           Needed{"passenger.json", "state", ParamType::Int},
                                           Needed{"passenger.json", "talking", ParamType::Bool},
                                           Needed{"passenger.json", "Calling", ParamType::Int},
                                           Needed{"driver.json", "state", ParamType::Int},
                                           Needed{"driver.json", "Stop", ParamType::Bool},
                                           Needed{"driving_controls.json", "Reverse", ParamType::Bool},
                                           Needed{"traffic_vehicle.json", "stop", ParamType::Bool},
                                           Needed{"cutscene_rickshaw.json", "Stop", ParamType::Bool},
                                           Needed{"cutscene_camera.json", "Call", ParamType::Bool},
                                           Needed{"cutscene_camera.json", "twocameras", ParamType::Bool}));

// Steps the machine alone at 60 frames a second, with no engine and no receiver for events.
void frames(StateMachine& m, int n) {
  for (int i = 0; i < n; ++i) m.advance(1.0f / 60);
}

TEST(PassengerController, HailWalkSitAndGetUp) {
  StateMachine m(load("passenger.json"));
  EXPECT_EQ(m.state_name(), "Idle");
  m.set_bool("HandCall", true);
  frames(m, 2);
  EXPECT_EQ(m.state_name(), "Wave");
  // Picked: the walk clears HandCall and sets Vertical every frame.
  m.set_bool("HandCall", false);
  m.set_float("Vertical", 0.2f);
  frames(m, 3);
  EXPECT_EQ(m.state_name(), "Walk");
  // Vertical is still 0.2 here, so this also shows that sitting down wins over walking on.
  m.set_bool("SitCar", true);
  frames(m, 1);
  EXPECT_EQ(m.state_name(), "Sit");
  // Riding: HandCall is set every frame, the passenger stays seated.
  m.set_bool("HandCall", true);
  frames(m, 30);
  EXPECT_EQ(m.state_name(), "Sit");
  // All three are cleared before the next frame; a HandCall or Vertical left set could take the
  // passenger on to waving or walking instead of Idle.
  m.set_bool("HandCall", false);
  m.set_float("Vertical", 0);
  m.set_bool("SitCar", false);
  frames(m, 1);
  EXPECT_EQ(m.state_name(), "Idle");
}

TEST(PassengerController, DoorEntriesEndSeated) {
  for (const char* door : {"EnterRickshawL", "EnterRickshawR"}) {
    StateMachine m(load("passenger.json"));
    // play() returns false for a state the file lacks, so a renamed door entry stops the test
    // here.
    ASSERT_TRUE(m.play(door)) << door;
    // 20 frames are about 0.33 s, still inside the entry.
    frames(m, 20);
    EXPECT_EQ(m.state_name(), door);
    frames(m, 20);  // past the 0.5 s entry
    EXPECT_EQ(m.state_name(), door) << "holds the seated end of the step";
    EXPECT_FLOAT_EQ(m.normalized_time(), 1.0f);
    // Two more seconds with no parameter set show that nothing leads out of the seated state by
    // itself.
    frames(m, 120);
    EXPECT_EQ(m.state_name(), door);
  }
  StateMachine m(load("passenger.json"));
  EXPECT_TRUE(m.play("Walk"));
}

TEST(DriverController, PhoneCallCycle) {
  StateMachine m(load("driver.json"));
  EXPECT_EQ(m.state_name(), "Walk");
  struct Step {
    int state;
    const char* expect;
  };
  // The order matters: the machine is not reset between steps, so each one starts from the state
  // the previous one reached.
  for (Step s : {Step{2, "PhoneRing"}, Step{5, "PhoneTalk"}, Step{4, "PhoneAway"}}) {
    m.set_integer("state", s.state);
    frames(m, 2);
    EXPECT_EQ(m.state_name(), s.expect) << s.state;
  }
  // state is still 4 here, so it is the passing of time that ends PhoneAway, within a second.
  frames(m, 60);
  EXPECT_EQ(m.state_name(), "Idle");
  m.set_integer("state", 1);
  frames(m, 1);
  EXPECT_EQ(m.state_name(), "Walk");
  // state still asks for walking, and Stop has to win over it.
  m.set_bool("Stop", true);
  frames(m, 1);
  EXPECT_EQ(m.state_name(), "Idle");
  frames(m, 60);
  EXPECT_EQ(m.state_name(), "Idle");  // stays put while stopped
}

TEST(DrivingControlsController, ReverseHidesAndShows) {
  StateMachine m(load("driving_controls.json"));
  // The starting state is not checked; the point is that a single frame is enough in either
  // direction.
  m.set_bool("Reverse", true);
  frames(m, 1);
  EXPECT_EQ(m.state_name(), "Hidden");
  m.set_bool("Reverse", false);
  frames(m, 1);
  EXPECT_EQ(m.state_name(), "Shown");
}

}  // namespace
}  // namespace zr::anim
