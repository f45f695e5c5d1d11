/*
 * Runs console scripts against a small scene and checks the returned status, the printed output
 * and the error text. For each test the fixture builds a new engine, loads the scene from text and
 * binds a console to that engine. Tests pass script text through run, which gives 0 for a script
 * that succeeds and 1 for one that stops, leaving the message in err behind the script name and
 * line number. The last test needs no engine and checks word splitting alone.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/console.h"
#include "platform/core/log.h"
#include "platform/scene/scene_file.h"
#include "platform/store/settings.h"
#include "platform/ui/widgets.h"
#include "tests/core/recorder.h"

namespace zr::test {
namespace {

// A counter that a button bumps, a gauge, and a delayed call, to script against.
const char* kScene = R"({"objects": [
  {"name": "Counter", "components": [{"type": "Recorder", "fields": {"label": "c"}}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Plus", "components": [{"type": "Image"}, {"type": "Button", "fields": {"on_click": [
      {"target": "Counter", "component": "Recorder", "op": "Add", "arg": 2}]}}]},
    {"name": "Gauge", "components": [{"type": "Image", "fields": {"fill_amount": 0.5}}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Image"}, {"type": "Button"}]}]},
  {"name": "Car", "tag": "Player", "position": [1, 2, 3]}
]})";

class ConsoleScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    route_engine_log();
    // The scene text names component types such as Recorder and Button, so they are registered
    // before it is loaded.
    Registry::global().add<Recorder>();
    register_ui_components();
    // The store is reached through a global accessor, not owned by the fixture, so it is reopened
    // in memory before each test.
    settings().open_in_memory();
    std::string error;
    ASSERT_TRUE(load_scene_text(engine, "scenes/console.json", kScene, &error)) << error;
  }
  int run(const std::string& script) {
    // Emptying both streams lets a test call run twice and compare the second call's text exactly,
    // as the screenshot test does.
    out.str("");
    err.str("");
    return console.run_script_text("test.zs", script, out, err);
  }
  Engine engine;
  // Holds on to the engine above, so it must stay declared after it: members are built in order
  // and destroyed in reverse.
  Console console{engine};
  std::ostringstream out, err;
};

// Two presses add 2 each, giving 4, and the call adds 10, giving 14. The fill amount of 1.7 reads
// back as 1 because it is clamped. While the time scale is 0 the script waits with realseconds,
// since seconds fails on frozen time; the scale returns to 1 before seconds is used.
TEST_F(ConsoleScripts, PassingScriptDrivesTheSceneLikeAPlayer) {
  const int status = run(R"(# a comment
press Canvas/Plus
press Canvas/Plus
expect get Counter.Recorder.count == 4
set Canvas/Gauge.Image.fill_amount 1.7
expect get Canvas/Gauge.Image.fill_amount == 1
call Counter.Recorder.Add 10
expect get Counter.Recorder.count >= 14
key Coins 500
expect key Coins == 500
expect pos tag:Player ~ 1 2 3 0.01
move Car 5 0 0
expect pos Car ~ [5, 0, 0]
deactivate Car
expect active Car == false
timescale 0
realseconds 1
expect timescale == 0
timescale 1
seconds 0.5
frames 3
call Counter.GameObject.SetActive false
expect active Counter == false
print done
)");
  EXPECT_EQ(status, 0) << err.str();
  EXPECT_NE(out.str().find("done"), std::string::npos);
  EXPECT_EQ(settings().read_int("Coins"), 500);
}

struct FailCase {
  const char* name;
  const char* script;
  int line;
  const char* message;
};

class FailingScripts : public ConsoleScripts, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FailingScripts, StopAtTheFirstFailureWithItsLine) {
  EXPECT_EQ(run(GetParam().script), 1);
  const std::string expected_prefix = "test.zs:" + std::to_string(GetParam().line) + ": ";
  // Searching backwards from position 0 can match only at the start, so this checks that the error
  // begins with the script name and line.
  EXPECT_EQ(err.str().rfind(expected_prefix, 0), 0u) << err.str();
  EXPECT_NE(err.str().find(GetParam().message), std::string::npos) << err.str();
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailingScripts,
    ::testing::Values(
        FailCase{"expectation", "press Canvas/Plus\n\nexpect get Counter.Recorder.count == 3\nprint unreachable\n", 3,
                 "expected get Counter.Recorder.count == 3, got 2"},
        FailCase{"unknown_command", "frames 1\nfly away\n", 2, "unknown command 'fly'"},
        FailCase{"missing_object", "press Canvas/Nope\n", 1, "no object at 'Canvas/Nope'"},
        FailCase{"inactive_control", "press Canvas/Hidden\n", 1, "not active"},
        FailCase{"unknown_field", "get Counter.Recorder.nope\n", 1, "has no field 'nope'"},
        FailCase{"bad_value", "set Counter.Recorder.count many\n", 1, "expected an integer"},
        FailCase{"frozen_time", "timescale 0\nseconds 1\n", 2, "frozen"},
        FailCase{"log_line_missing", "log-has no such line anywhere 42\n", 1, "no log line"},
        FailCase{"bad_scene", "load Missing_Scene_For_Test\n", 1, "cannot read"},
        FailCase{"screenshot_headless", "frames 1\nscreenshot /tmp/zorvo-console-shot.png\n", 2,
                 "screenshot needs the game in a window"},
        FailCase{"screenshot_no_file", "screenshot\n", 1, "usage: screenshot FILE"}),
    [](const auto& info) { return std::string(info.param.name); });

// A count of 2 is one press of Plus: holding for half a second does not repeat the click.
TEST_F(ConsoleScripts, HoldForSecondsHoldsThenReleases) {
  EXPECT_EQ(run("hold Canvas/Plus 0.5\nexpect get Counter.Recorder.count == 2\n"), 0) << err.str();
}

TEST_F(ConsoleScripts, ScreenshotGoesThroughTheWindowsHookAndReportsItsError) {
  std::vector<std::string> asked;
  // The hook returns true on success, or false after filling the error text, which the console
  // then reports with the line number. It captures a local by reference, so no screenshot may run
  // after this body ends.
  console.set_screenshot([&](const std::string& path, std::string* error) {
    asked.push_back(path);
    if (path.find("readonly") == std::string::npos) return true;
    *error = path + ": cannot write the PNG";
    return false;
  });
  EXPECT_EQ(run("screenshot \"shots/start screen.png\"\n"), 0) << err.str();
  EXPECT_NE(out.str().find("saved shots/start screen.png"), std::string::npos) << out.str();
  EXPECT_EQ(run("screenshot /readonly/a.png\nprint unreachable\n"), 1);
  EXPECT_EQ(err.str(), "test.zs:1: /readonly/a.png: cannot write the PNG\n");
  EXPECT_EQ(asked, (std::vector<std::string>{"shots/start screen.png", "/readonly/a.png"}));
}

TEST_F(ConsoleScripts, LogHasSeesEngineLines) {
  log_line("taxi1");
  EXPECT_EQ(run("log-has taxi1\n"), 0) << err.str();
}

TEST(ConsoleWords, QuotesGroupWords) {
  EXPECT_EQ(console_words(R"(press "Main Camera/Pause Button"  now)"),
            (std::vector<std::string>{"press", "Main Camera/Pause Button", "now"}));
  EXPECT_EQ(console_words(R"(print "say \"hi\"")"), (std::vector<std::string>{"print", "say \"hi\""}));
  // Empty quotes still make a word, which lets a script set a field to an empty string.
  EXPECT_EQ(console_words(R"(set A.B.c "")"), (std::vector<std::string>{"set", "A.B.c", ""}));
}

}  // namespace
}  // namespace zr::test
