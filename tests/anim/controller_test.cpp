/*
 * Checks the parser that turns controller JSON into a ControllerDef, and the loader that reads the
 * JSON from a file. One good text is compared field by field, including the places where names
 * become indices and left-out keys take defaults. A table of faulty texts then shows that each is
 * refused with a ControllerError whose message holds both the file name and the problem, which is
 * what someone editing these files has to go by.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/controller.h"

namespace zr::anim {
namespace {

// The default state is listed second, so its index cannot be confused with a default of 0. The
// events are listed late before early to show that parsing sorts them, and state A leaves out its
// optional keys.
const char* kGood = R"({
  "parameters": [
    {"name": "Go", "type": "bool", "default": true},
    {"name": "n", "type": "int", "default": 3},
    {"name": "speed", "type": "float", "default": 0.5},
    {"name": "Jump", "type": "trigger"}
  ],
  "default_state": "B",
  "states": [
    {"name": "A", "pose": "idle"},
    {"name": "B", "pose": "walk", "duration": 2, "speed": 1.5, "loop": false,
     "events": [{"time": 0.75, "op": "Late"}, {"time": 0.25, "op": "Early", "component": "Door", "arg": 4}]}
  ],
  "transitions": [
    {"from": "any", "to": "A", "when": [{"param": "Jump"}]},
    {"from": "B", "to": "A", "when": [{"param": "n", "greater": 2}, {"param": "Go", "is": false}], "exit_time": 0.5}
  ]
})";

TEST(ControllerParse, ReadsEveryPart) {
  ControllerDef d = parse_controller_text(kGood, "good.json");
  ASSERT_EQ(d.params.size(), 4u);
  EXPECT_EQ(d.params[0].type, ParamType::Bool);
  // std::get throws if the variant holds another type, so these lines check the stored type along
  // with the value.
  EXPECT_EQ(std::get<bool>(d.params[0].initial), true);
  EXPECT_EQ(std::get<int32_t>(d.params[1].initial), 3);
  EXPECT_FLOAT_EQ(std::get<float>(d.params[2].initial), 0.5f);
  EXPECT_EQ(d.params[3].type, ParamType::Trigger);
  // "B" has become its index in the state list.
  EXPECT_EQ(d.default_state, 1);
  const StateDef& b = d.states[1];
  EXPECT_EQ(b.pose, "walk");
  EXPECT_FLOAT_EQ(b.duration, 2);
  EXPECT_FLOAT_EQ(b.speed, 1.5f);
  EXPECT_FALSE(b.loop);
  ASSERT_EQ(b.events.size(), 2u);
  EXPECT_EQ(b.events[0].op, "Early");  // sorted by time
  EXPECT_EQ(b.events[0].component, "Door");
  // The argument keeps the kind it had in the JSON: 4 is stored as an int, not as a float.
  EXPECT_EQ(std::get<int32_t>(b.events[0].arg), 4);
  // State A does not mention loop, so looping is the default.
  EXPECT_TRUE(d.states[0].loop);
  ASSERT_EQ(d.transitions.size(), 2u);
  // "any" is no index into the states but a marker value, so code that looks up from has to test
  // for it first.
  EXPECT_EQ(d.transitions[0].from, TransitionDef::kAnyState);
  // A condition that names a trigger and nothing else tests whether it has been set.
  EXPECT_EQ(d.transitions[0].conditions[0].op, CondOp::Triggered);
  const TransitionDef& t = d.transitions[1];
  EXPECT_EQ(t.from, 1);
  EXPECT_EQ(t.to, 0);
  EXPECT_TRUE(t.has_exit_time);
  EXPECT_FLOAT_EQ(t.exit_time, 0.5f);
  ASSERT_EQ(t.conditions.size(), 2u);
  EXPECT_EQ(t.conditions[0].op, CondOp::Greater);
  EXPECT_FLOAT_EQ(t.conditions[0].threshold, 2);
  // The value of "is" is folded into the operator, which gives IsFalse here.
  EXPECT_EQ(t.conditions[1].op, CondOp::IsFalse);
}

// The label also becomes part of the test's name, so two rows must not share one.
struct BadCase {
  const char* label;
  const char* text;
  const char* expect;  // fragment of the message
};

class ControllerBadFile : public ::testing::TestWithParam<BadCase> {};

TEST_P(ControllerBadFile, NamesFileAndProblem) {
  const BadCase& c = GetParam();
  try {
    // The name is used just for the message; no such file is opened.
    parse_controller_text(c.text, "animators/broken.json");
    // FAIL records the failure and returns, so it does not end up in the handler below. An
    // exception of another type would escape and fail the test too.
    FAIL() << "accepted: " << c.label;
  } catch (const ControllerError& e) {
    std::string msg = e.what();
    EXPECT_NE(msg.find("animators/broken.json"), std::string::npos) << msg;
    EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
  }
}

// Each text should be wrong in one way, or another check may speak first and give a different
// message. That is why the transition to the unknown "Z" has an exit_time: without it the missing
// conditions would be a second fault. The value 1e999 is well-formed JSON but lies beyond the
// largest double, about 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerBadFile,
    ::testing::Values(
        BadCase{"not json", "{ states: ", "not valid JSON"},
        BadCase{"number past a double", R"({"states": [{"name": "A", "duration": 1e999}]})", "not valid JSON"},
        BadCase{"not an object", "[1,2]", "JSON object"},
        BadCase{"no states", R"({"parameters": []})", "missing \"states\""},
        BadCase{"empty states", R"({"states": []})", "non-empty array"},
        BadCase{"typo key", R"({"states": [{"name": "A", "lop": true}]})", "unknown key \"lop\""},
        BadCase{"bad type", R"({"parameters": [{"name": "x", "type": "double"}], "states": [{"name": "A"}]})",
                "type \"double\""},
        BadCase{"duplicate param",
                R"({"parameters": [{"name": "x", "type": "bool"}, {"name": "x", "type": "int"}], "states": [{"name": "A"}]})",
                "defined twice"},
        BadCase{"bool default wrong", R"({"parameters": [{"name": "x", "type": "bool", "default": 1}], "states": [{"name": "A"}]})",
                "true or false"},
        BadCase{"duplicate state", R"({"states": [{"name": "A"}, {"name": "A"}]})", "defined twice"},
        BadCase{"zero duration", R"({"states": [{"name": "A", "duration": 0}]})", "duration"},
        BadCase{"unknown default", R"({"states": [{"name": "A"}], "default_state": "B"})", "no state named \"B\""},
        BadCase{"unknown target", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Z", "exit_time": 1}]})",
                "no state named \"Z\""},
        BadCase{"unknown param in condition",
                R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B", "when": [{"param": "q"}]}]})",
                "no parameter named \"q\""},
        BadCase{"float tested with is",
                R"({"parameters": [{"name": "f", "type": "float"}], "states": [{"name": "A"}, {"name": "B"}],
                    "transitions": [{"from": "A", "to": "B", "when": [{"param": "f", "is": true}]}]})",
                "needs greater, less"},
        BadCase{"never-ending transition", R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
                "needs conditions"},
        BadCase{"event time outside", R"({"states": [{"name": "A", "events": [{"time": 1.5, "op": "X"}]}]})", "0..1"},
        BadCase{"mirror not a bool",
                R"({"parameters": [{"name": "m", "type": "int"}], "states": [{"name": "A", "mirror": "m"}]})",
                "mirror must name a bool"}),
    [](const auto& info) {
      // GoogleTest accepts letters, digits and underscores in these names, so "not json" becomes
      // "not_json". Labels must still differ after that change. The cast matters because isalnum
      // is undefined for negative char values.
      std::string s = info.param.label;
      for (char& ch : s)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

// A file that cannot be read raises the same exception type as one that cannot be parsed, so a
// caller needs one handler for both.
TEST(ControllerFile, MissingFileIsNamed) {
  try {
    load_controller_file("/nonexistent/dir/passenger.json");
    FAIL();
  } catch (const ControllerError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/dir/passenger.json"), std::string::npos);
  }
}

}  // namespace
}  // namespace zr::anim
