/*
 * Exercises StateMachine by itself, with controllers parsed from text and time fed in by hand.
 * Parameters are set first, and advance() then takes a transition if one holds, moves the time of
 * the resulting state and reports the events passed on the way. A table covers the kinds of
 * condition and which transition wins, and the tests after it cover triggers, exit times, looping,
 * holding at the end, play by name, refused parameters, reset and events.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/anim/machine.h"

namespace zr::anim {
namespace {

// A small controller exercising each kind of condition.
const char* kRig = R"({
  "parameters": [
    {"name": "HandCall", "type": "bool"},
    {"name": "Vertical", "type": "float"},
    {"name": "state", "type": "int"},
    {"name": "Hop", "type": "trigger"},
    {"name": "Panic", "type": "bool"}
  ],
  "default_state": "Idle",
  "states": [
    {"name": "Idle", "pose": "idle"},
    {"name": "Wave", "pose": "wave"},
    {"name": "Walk", "pose": "walk"},
    {"name": "Talk", "pose": "talk"},
    {"name": "NotTwo", "pose": "idle"},
    {"name": "Hop", "pose": "flip", "duration": 0.5, "loop": false},
    {"name": "Run", "pose": "walk", "duration": 0.5}
  ],
  "transitions": [
    {"from": "any", "to": "Run", "when": [{"param": "Panic", "is": true}]},
    {"from": "any", "to": "Hop", "when": [{"param": "Hop"}]},
    {"from": "Hop", "to": "Idle", "exit_time": 1.0},
    {"from": "Idle", "to": "Wave", "when": [{"param": "HandCall", "is": true}]},
    {"from": "Wave", "to": "Idle", "when": [{"param": "HandCall", "is": false}]},
    {"from": "Idle", "to": "Walk", "when": [{"param": "Vertical", "greater": 0.1}]},
    {"from": "Walk", "to": "Idle", "when": [{"param": "Vertical", "less": 0.1}]},
    {"from": "Idle", "to": "Talk", "when": [{"param": "state", "equals": 5}]},
    {"from": "Talk", "to": "NotTwo", "when": [{"param": "state", "not_equals": 5}]}
  ]
})";

// Parsed once and shared by the tests. That works because the definition is const: current state,
// time and parameter values belong to each StateMachine.
std::shared_ptr<const ControllerDef> rig() {
  static auto def = std::make_shared<const ControllerDef>(parse_controller_text(kRig, "rig.json"));
  return def;
}

// The machine is put in start, set changes its parameters, and expect is the state it should be in
// one frame later.
struct TransitionCase {
  const char* label;
  const char* start;
  std::function<void(StateMachine&)> set;
  const char* expect;
};

class Transitions : public ::testing::TestWithParam<TransitionCase> {};

TEST_P(Transitions, OneFrameLater) {
  const auto& c = GetParam();
  StateMachine m(rig());
  // play() goes straight to the state without needing a transition, and the assertion catches a
  // misspelt start state.
  ASSERT_TRUE(m.play(c.start));
  c.set(m);
  m.advance(1.0f / 60);
  EXPECT_EQ(m.state_name(), c.expect);
}

// The threshold rows test the edge: 0.1f as a double is slightly more than 0.1, so "greater" stays
// false only when both sides are compared as floats. Rows that expect their starting state show
// that a condition which does not hold leaves the machine where it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, Transitions,
    ::testing::Values(
        TransitionCase{"BoolTrue", "Idle", [](StateMachine& m) { m.set_bool("HandCall", true); }, "Wave"},
        TransitionCase{"BoolFalseStays", "Idle", [](StateMachine& m) { m.set_bool("HandCall", false); }, "Idle"},
        TransitionCase{"BoolBackToFalse", "Wave", [](StateMachine& m) { m.set_bool("HandCall", false); }, "Idle"},
        TransitionCase{"FloatGreater", "Idle", [](StateMachine& m) { m.set_float("Vertical", 0.2f); }, "Walk"},
        TransitionCase{"FloatAtThresholdIsNotGreater", "Idle", [](StateMachine& m) { m.set_float("Vertical", 0.1f); }, "Idle"},
        TransitionCase{"FloatLess", "Walk", [](StateMachine& m) { m.set_float("Vertical", 0.0f); }, "Idle"},
        TransitionCase{"IntEquals", "Idle", [](StateMachine& m) { m.set_integer("state", 5); }, "Talk"},
        TransitionCase{"IntOtherValue", "Idle", [](StateMachine& m) { m.set_integer("state", 4); }, "Idle"},
        TransitionCase{"IntNotEquals", "Talk", [](StateMachine& m) { m.set_integer("state", 1); }, "NotTwo"},
        TransitionCase{"IntStillEqual", "Talk", [](StateMachine& m) { m.set_integer("state", 5); }, "Talk"},
        TransitionCase{"Trigger", "Walk", [](StateMachine& m) { m.set_trigger("Hop"); }, "Hop"},
        TransitionCase{"AnyStateWinsOverOwn", "Idle",
                       [](StateMachine& m) {
                         // Both Idle to Wave and any to Run now hold, and the any-state transition
                         // is taken.
                         m.set_bool("HandCall", true);
                         m.set_bool("Panic", true);
                       },
                       "Run"},
        TransitionCase{"FirstListedAnyStateWins", "Talk",
                       [](StateMachine& m) {
                         // Two any-state transitions hold. Run is listed before Hop in the
                         // controller and wins, although Hop was set first here.
                         m.set_trigger("Hop");
                         m.set_bool("Panic", true);
                       },
                       "Run"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(StateMachine, StartsInDefaultStateWithDefaults) {
  StateMachine m(rig());
  EXPECT_EQ(m.state_name(), "Idle");
  // Starts at a value other than the default, so the 0 below must have come from the getter.
  float v = -1;
  EXPECT_EQ(m.get_float("Vertical", v), ParamStatus::Ok);
  EXPECT_EQ(v, 0.0f);
}

TEST(StateMachine, TriggerIsConsumedByItsTransition) {
  StateMachine m(rig());
  m.set_trigger("Hop");
  m.advance(0.01f);
  EXPECT_EQ(m.state_name(), "Hop");
  // A trigger can be read as a bool. Starting from true shows that the getter wrote the false.
  bool hop = true;
  ASSERT_EQ(m.get_bool("Hop", hop), ParamStatus::Ok);
  EXPECT_FALSE(hop);
  // Consumed, so the any-state transition does not restart the state next frame.
  m.advance(0.2f);
  EXPECT_EQ(m.state_name(), "Hop");
  // The 0.01 s of the frame that made the transition already counts for the new state: 0.01 + 0.2
  // = 0.21.
  EXPECT_NEAR(m.state_time(), 0.21f, 1e-5);
}

// Panic stays true, so the condition for entering Run holds on every call. Were the state entered
// again each time, the final time would be 0.1 instead of 0.3.
TEST(StateMachine, AnyStateTransitionDoesNotRestartItsTarget) {
  StateMachine m(rig());
  m.set_bool("Panic", true);
  m.advance(0.1f);
  ASSERT_EQ(m.state_name(), "Run");
  m.advance(0.1f);
  m.advance(0.1f);
  EXPECT_NEAR(m.state_time(), 0.3f, 1e-5);
}

TEST(StateMachine, ExitTimeWaitsForTheEndOfAPass) {
  StateMachine m(rig());
  m.play("Hop");
  for (int i = 0; i < 4; ++i) m.advance(0.1f);  // 0.4 s of a 0.5 s state
  EXPECT_EQ(m.state_name(), "Hop");
  EXPECT_NEAR(m.normalized_time(), 0.8f, 1e-5);
  m.advance(0.1f);  // reaches 1.0
  EXPECT_EQ(m.state_name(), "Hop");
  EXPECT_FLOAT_EQ(m.normalized_time(), 1.0f);
  // The exit time is compared before time moves, so the state that reached 1.0 in the previous
  // call is left in this one.
  m.advance(0.1f);
  EXPECT_EQ(m.state_name(), "Idle");
}

TEST(StateMachine, NonLoopingStateHoldsAtEnd) {
  StateMachine m(rig());
  m.play("Hop");
  // Far more than the half second, yet both times stop at the end. The exit to Idle is not taken
  // in this call, since the state was at time 0 when it was tested.
  m.advance(5.0f);
  EXPECT_FLOAT_EQ(m.normalized_time(), 1.0f);
  EXPECT_FLOAT_EQ(m.state_time(), 0.5f);
}

TEST(StateMachine, LoopingStateKeepsCountingPasses) {
  StateMachine m(rig());
  m.play("Run");  // 0.5 s per pass
  m.advance(1.25f);
  // 1.25 s at 0.5 s per pass is 2.5: two full passes and half of the third.
  EXPECT_NEAR(m.normalized_time(), 2.5f, 1e-5);
}

TEST(StateMachine, PlayByNameAtTime) {
  StateMachine m(rig());
  EXPECT_TRUE(m.play("Walk", 0.5f));
  EXPECT_EQ(m.state_name(), "Walk");
  EXPECT_NEAR(m.normalized_time(), 0.5f, 1e-6);
  // An unknown name is reported by the return value, and state and time are left alone.
  EXPECT_FALSE(m.play("Fly"));
  EXPECT_EQ(m.state_name(), "Walk");  // unchanged
}

TEST(StateMachine, ParameterErrorsAreReportedNotApplied) {
  StateMachine m(rig());
  EXPECT_EQ(m.set_bool("Nope", true), ParamStatus::Missing);
  // There is no conversion between kinds, not even from a float to a bool or from an int to a
  // float.
  EXPECT_EQ(m.set_float("HandCall", 1.0f), ParamStatus::WrongType);
  EXPECT_EQ(m.set_integer("Vertical", 2), ParamStatus::WrongType);
  EXPECT_EQ(m.set_trigger("HandCall"), ParamStatus::WrongType);
  // The output must be left untouched when the parameter is missing, so a caller's fallback value
  // survives.
  int32_t i = 7;
  EXPECT_EQ(m.get_integer("Missing", i), ParamStatus::Missing);
  EXPECT_EQ(i, 7);
  bool b = true;
  EXPECT_EQ(m.get_bool("HandCall", b), ParamStatus::Ok);
  // Still the default, after a float write and a trigger write to it were both refused.
  EXPECT_FALSE(b);
}

TEST(StateMachine, ResetRestoresDefaults) {
  StateMachine m(rig());
  m.set_float("Vertical", 3);
  m.advance(0.1f);
  ASSERT_EQ(m.state_name(), "Walk");
  // Parameters go back along with the state; with Vertical left at 3 the next advance would walk
  // off again.
  m.reset();
  EXPECT_EQ(m.state_name(), "Idle");
  float v = 1;
  m.get_float("Vertical", v);
  EXPECT_EQ(v, 0.0f);
}

// Events fire once per pass of their time, including time 0 on entry.
const char* kEvents = R"({
  "states": [
    {"name": "Loop", "duration": 1.0, "events": [{"time": 0, "op": "Start"}, {"time": 0.5, "op": "Mid"}]},
    {"name": "Once", "duration": 1.0, "loop": false, "events": [{"time": 1.0, "op": "End"}]}
  ]
})";

// This controller has no default state, parameters or transitions. The machine starts in the first
// state listed, and nothing but play() moves it to the other.
TEST(StateMachine, EventsFireWhenTheirTimeIsPassed) {
  auto def = std::make_shared<const ControllerDef>(parse_controller_text(kEvents, "events.json"));
  StateMachine m(def);
  std::vector<std::string> seen;
  auto sink = [&](const StateEvent& e) { seen.push_back(e.op); };
  m.advance(0.25f, sink);
  EXPECT_EQ(seen, (std::vector<std::string>{"Start"}));
  m.advance(0.25f, sink);  // exactly at 0.5
  EXPECT_EQ(seen, (std::vector<std::string>{"Start", "Mid"}));
  m.advance(0.25f, sink);
  // The event at 0.5 belonged to the step that ended there, so the step that starts there does not
  // fire it again.
  EXPECT_EQ(seen.size(), 2u);
  m.advance(0.5f, sink);  // 0.75 -> 1.25 wraps past the next pass's start
  EXPECT_EQ(seen, (std::vector<std::string>{"Start", "Mid", "Start"}));

  seen.clear();
  m.play("Once");
  m.advance(0.9f, sink);
  EXPECT_TRUE(seen.empty());
  // Time is held at 1.0, where the event sits, so it fires in this call although 0.9 + 0.5 goes
  // past the end.
  m.advance(0.5f, sink);
  m.advance(0.5f, sink);  // holding at the end does not repeat it
  EXPECT_EQ(seen, (std::vector<std::string>{"End"}));
}

}  // namespace
}  // namespace zr::anim
