// The console's queries and checks, run as scripts against a small scene: a passenger with
// an animator, a radio with a looping sound, a ledger of records, a tagged car with a seat
// and a template to copy.
#include <gtest/gtest.h>

#include <sstream>

#include "app/console.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/physics/register.h"
#include "platform/scene/scene_file.h"
#include "platform/store/settings.h"
#include "tests/store/temp_dir.h"
#include "tests/store/test_vfs.h"

namespace zr::test {
namespace {

// One element of Ledger's record list, giving the scripts a text, a number and a vector to reach
// inside an array, as in fares[0].spot.z. The members have defaults, so the scene's "second"
// entry, which leaves out spot, reads back as [0, 0, 0].
struct Fare {
  std::string name;
  float timer = 0;
  Vec3 spot{0};
  static void describe(RecordBuilder<Fare>& b) {
    b.field("name", &Fare::name).field("timer", &Fare::timer).field("spot", &Fare::spot);
  }
};

// Holds the field shapes that get and set are tried on: an array of records, a vector, an array of
// texts and an array of numbers. It has no behaviour of its own, so its values change only when a
// script sets them.
class Ledger final : public Component {
 public:
  ZR_COMPONENT(Ledger);
  std::vector<Fare> fares;
  Vec3 offset{0};
  std::vector<std::string> words;
  std::vector<float> mix;
  static void describe(ClassBuilder<Ledger>& c) {
    c.field("fares", &Ledger::fares).field("offset", &Ledger::offset).field("words", &Ledger::words);
    c.field("mix", &Ledger::mix);
  }
};

// The scripts below count on these exact names and values. Cone is a template: it is reached as
// @Cone, and no plain Cone exists until one is spawned. The two Wheel children share a name so
// that Wheel#1 can pick the second. Seat sits 1 above a Car at 1 2 3, which puts it at 1 3 3 in
// the world. Radio starts playing by itself and loops, while Quiet has to be told to play.
const char* kScene = R"({
  "templates": [{"name": "Cone", "position": [9, 9, 9], "children": [{"name": "Tip"}]}],
  "objects": [
  {"name": "Passenger", "components": [{"type": "Animator", "fields": {"controller": "animators/passenger.json"}}]},
  {"name": "Radio", "components": [{"type": "AudioSource", "fields": {"clip": "synth/horn", "loop": true}}]},
  {"name": "Quiet", "components": [{"type": "AudioSource", "fields": {"clip": "synth/horn", "play_on_awake": false}}]},
  {"name": "Manager", "components": [{"type": "Ledger", "fields": {
      "fares": [{"name": "first", "timer": 60, "spot": [1, 2, 3]}, {"name": "second", "timer": 30}],
      "offset": [4, 5, 6], "words": ["a", "b c", "3"], "mix": [1, 2.5, 3]}}]},
  {"name": "Car", "tag": "Player", "position": [1, 2, 3], "children": [
    {"name": "Seat", "position": [0, 1, 0]}, {"name": "Wheel"}, {"name": "Wheel"}]},
  {"name": "Spot", "position": [7, 0, -2], "rotation": [0, 90, 0]},
  {"name": "Crate", "components": [{"type": "Rigidbody", "fields": {"mass": 20}}]}
]})";

// Gives each test a new engine and scene, so a script may move or break objects without touching
// the next test. The settings, the log and the registry are shared by the process, so SetUp has to
// bring them to a known state itself.
class ConsoleCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    route_engine_log();
    // Types are registered before the scene is loaded, because the loader has to turn names such
    // as "Ledger" and "Rigidbody" into components. SetUp runs once per test, so the same types are
    // added many times in one process.
    Registry::global().add<Ledger>();
    register_anim_components();
    register_audio_components();
    register_physics_components();
    settings().open_in_memory();
    // The log-count scripts expect exact numbers such as 1 and 2, so lines left by earlier tests
    // must not be counted.
    log().clear();
    std::string error;
    ASSERT_TRUE(load_scene_text(engine, "scenes/commands.json", kScene, &error)) << error;
    engine.frame_seconds(1.0 / 60);  // start calls: the radio starts playing
  }
  // Runs a script under the name t.zs and returns 0 when it passed or 1 when a line failed. out
  // and err are emptied first, so after several runs they hold the text of the last one only. The
  // engine is not reset in between: a later script sees what an earlier one changed.
  int run(const std::string& script) {
    out.str("");
    err.str("");
    return console.run_script_text("t.zs", script, out, err);
  }
  // Declared before console, which is built from it: members are constructed in this order and
  // destroyed in reverse.
  Engine engine;
  Console console{engine};
  std::ostringstream out, err;
};

// A script that must run to its end without a failure. The name becomes part of the test's name,
// so it has to be unique in its table and made of letters, digits and underscores.
struct Passing {
  const char* name;
  const char* script;
};

// Joins the scene fixture with a table row, so each row runs against its own newly loaded scene
// and rows cannot affect one another through it.
class PassingCommands : public ConsoleCommands, public ::testing::WithParamInterface<Passing> {};

// The real checks are the expect lines inside the script, so the exit value is enough here; err is
// printed to tell which line failed.
TEST_P(PassingCommands, Pass) { EXPECT_EQ(run(GetParam().script), 0) << err.str(); }

// Some rows depend on the order of their lines. In "playing", the one-shot makes Radio count as
// playing again after its loop was stopped. In "rot_sets_degrees", Seat reads 90 because it turns
// with its parent Car. In "expect_fail", frames 1 passes, so the inner expect-fail fails and the
// outer one passes. In "spawn", the second copy is found as Cone#1, at Spot's position and
// rotation instead of the template's.
INSTANTIATE_TEST_SUITE_P(
    Table, PassingCommands,
    ::testing::Values(
        Passing{"anim_parameters", "expect anim Passenger Vertical == 0\nexpect anim Passenger SitCar == false\n"
                                   "anim Passenger SitCar true\nexpect anim Passenger SitCar == true\n"
                                   "anim Passenger state 2\nexpect anim Passenger state == 2\n"
                                   "anim Passenger Vertical 0.25\nexpect anim Passenger Vertical ~ 0.25\n"},
        Passing{"anim_state_follows_transitions", "expect anim-state Passenger == Idle\nexpect anim-state Passenger 0 == Idle\n"
                                                  "anim Passenger SitCar true\nframes 1\nexpect anim-state Passenger == Sit\n"
                                                  "call Passenger.Animator.Play Wave\nexpect anim-state Passenger == Wave\n"},
        Passing{"enabled", "expect enabled Radio.AudioSource == true\nenabled Radio.AudioSource false\n"
                           "expect enabled Radio.AudioSource == false\nexpect playing Radio == false\n"},
        Passing{"playing", "expect playing Radio == true\nexpect playing Quiet == false\ncall Quiet.AudioSource.Play\n"
                           "expect playing Quiet == true\ncall Radio.AudioSource.Stop\nexpect playing Radio == false\n"
                           "call Radio.AudioSource.PlayOneShot synth/click\nexpect playing Radio == true\n"},
        Passing{"sound_state", "expect sound Radio playing == true\nexpect sound Radio clip == synth/horn\n"
                               "expect sound Radio pitch ~ 1\nexpect sound Radio held == false\n"
                               "expect sound Quiet playing == false\nexpect sound Quiet one_shots == 0\n"},
        Passing{"log_count_and_lacks", "log-lacks fare 7 lost\nexpect log-count fare 7 == 0\n"
                                       "call Passenger.Animator.Play NoSuchState\nexpect log-count NoSuchState == 1\n"
                                       "call Passenger.Animator.Play NoSuchState\nexpect log-count NoSuchState >= 2\n"},
        Passing{"wait_until_a_transition", "anim Passenger SitCar true\nwait-until anim-state Passenger == Sit 2s\n"},
        Passing{"wait_until_holds_at_once", "wait-until exists Car == true\n"},
        Passing{"exists_and_scene", "expect exists Car/Seat == true\nexpect exists Car/Boot == false\n"
                                    "expect exists tag:Player/Seat == true\nexpect exists tag:Nobody/Seat == false\n"},
        Passing{"tag_path_below", "expect pos tag:Player/Seat ~ 1 3 3\nexpect exists tag:Player/Wheel#1 == true\n"
                                  "move tag:Player/Seat 0 0 0\nexpect pos Car/Seat ~ 0 0 0\n"},
        Passing{"rot_sets_degrees", "rot Car 0 90 0\nexpect rot Car ~ 0 90 0 0.01\nexpect rot Car .y ~ 90 0.01\n"
                                    "expect rot Car/Seat .y ~ 90 0.01\n"},
        Passing{"vector_elements", "expect pos Car .x == 1\nexpect pos Car .y == 2\nexpect pos Car .z ~ 3\n"
                                   "expect get Manager.Ledger.offset .y == 5\nexpect get Manager.Ledger.offset.z == 6\n"
                                   "set Manager.Ledger.offset.x 8\nexpect get Manager.Ledger.offset == [8, 5, 6]\n"
                                   "expect get Manager.Ledger.fares[0].spot.z == 3\n"},
        Passing{"expect_fail", "expect-fail expect pos Car .x == 2\nexpect-fail press Nowhere\n"
                               "expect-fail expect-fail frames 1\n"},
        Passing{"spawn", "spawn @Cone\nexpect pos Cone ~ 9 9 9\nexpect exists Cone/Tip == true\n"
                         "spawn @Cone at Spot\nexpect pos Cone#1 ~ 7 0 -2\nexpect rot Cone#1 .y ~ 90 0.01\n"},
        // Quotes inside a JSON value are escaped: a bare quote groups words.
        Passing{"arrays_compare_every_element", R"(expect get Manager.Ledger.words == [\"a\", \"b c\", \"3\"]
expect get Manager.Ledger.words != [\"a\", \"b c\", \"4\"]
expect get Manager.Ledger.mix ~ 1 2.5 3
expect get Manager.Ledger.mix != [1, 2.5, 4]
expect get Manager.Ledger.fares[1] == {\"name\": \"second\", \"timer\": 30, \"spot\": [0, 0, 0]}
)"},
        Passing{"record_member_set_to_its_default", "set Manager.Ledger.fares[0].timer 0\n"
                                                    "expect get Manager.Ledger.fares[0].timer == 0\n"
                                                    "set Manager.Ledger.fares[0].name \"\"\n"
                                                    "expect get Manager.Ledger.fares[0].name == \"\"\n"
                                                    "expect get Manager.Ledger.fares[1].spot == [0, 0, 0]\n"},
        Passing{"comments", "expect exists Car/Wheel#1 == true # the second wheel\n#frames 1\n"
                            "expect exists Car/Wheel#1 == true\t# after a tab\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Failing {
  const char* name;
  const char* script;
  int line;
  const char* message;
};

class FailingCommands : public ConsoleCommands, public ::testing::WithParamInterface<Failing> {};

TEST_P(FailingCommands, FailOnTheirLine) {
  EXPECT_EQ(run(GetParam().script), 1);
  const std::string prefix = "t.zs:" + std::to_string(GetParam().line) + ": ";
  // rfind from position 0 can match only at the very start, so the error has to begin with, say,
  // "t.zs:2: "; a plain find would also accept the prefix further in.
  EXPECT_EQ(err.str().rfind(prefix, 0), 0u) << err.str();
  EXPECT_NE(err.str().find(GetParam().message), std::string::npos) << err.str();
}

// Many rows probe numbers at the edge of a conversion. 1e19 is too large even for a signed 64-bit
// integer, and 1e308 fits a double but not a float, which ends near 3.4e38, so the range has to be
// checked before the value is narrowed. With the time scale at 0 game time stands still, so that
// wait can end only by counting real time. "record_array_later_element" differs from the scene in
// one number, 31 for 30, in the second record.
INSTANTIATE_TEST_SUITE_P(
    Table, FailingCommands,
    ::testing::Values(
        Failing{"anim_unknown_parameter", "anim Passenger Speed\n", 1, "has no parameter 'Speed'"},
        Failing{"anim_wrong_value", "anim Passenger SitCar 3\n", 1, "SitCar takes true or false"},
        Failing{"anim_no_animator", "anim-state Car\n", 1, "'Car' has no Animator"},
        Failing{"anim_other_layer", "anim-state Passenger 1\n", 1, "one layer"},
        Failing{"enabled_missing_component", "enabled Car.AudioSource\n", 1, "'Car' has no AudioSource"},
        Failing{"enabled_object_itself", "enabled Car.GameObject\n", 1, "use active"},
        Failing{"playing_no_source", "playing Car\n", 1, "'Car' has no AudioSource"},
        Failing{"sound_no_field", "sound Radio loudness\n", 1, "sound has no field 'loudness'"},
        Failing{"volume_without_audio", "volume music\n", 1, "there is no audio system"},
        Failing{"log_lacks_present", "call Passenger.Animator.Play Nope\nlog-lacks Nope\n", 2,
                "1 log line(s) contain \"Nope\""},
        Failing{"wait_until_times_out", "frames 1\nwait-until anim-state Passenger == Sit 0.5s\n", 2,
                "waited 0.5 s (real time) for anim-state Passenger == Sit; got Idle"},
        Failing{"wait_until_frozen_time_still_times_out", "timescale 0\nwait-until exists Cone == true 1s\n", 2,
                "waited 1 s"},
        Failing{"wait_until_missing_object", "wait-until active Nowhere == true 0.1s\n", 1, "no object at 'Nowhere'"},
        Failing{"wait_until_bad_order", "wait-until scene < 3\n", 1, "'<' compares numbers"},
        Failing{"expect_fail_on_a_pass", "expect-fail expect pos Car .x == 1\n", 1,
                "expected 'expect pos Car .x == 1' to fail, but it passed"},
        Failing{"spawn_missing", "spawn @Nothing\n", 1, "no object at '@Nothing'"},
        Failing{"spawn_bad_words", "spawn @Cone onto Spot\n", 1, "usage: spawn TEMPLATE [at PATH]"},
        Failing{"element_of_a_non_vector", "expect active Car .x == 1\n", 1, "'.x' picks an element of a vector"},
        Failing{"rot_needs_numbers", "rot Car 0 ninety 0\n", 1, "rot needs three numbers"},
        Failing{"text_array_later_element", R"(expect get Manager.Ledger.words == [\"a\", \"b c\", \"4\"])", 1,
                R"(got ["a","b c","3"])"},
        Failing{"record_array_later_element",
                R"(expect get Manager.Ledger.fares == [{\"name\": \"first\", \"timer\": 60, \"spot\": [1, 2, 3]}, )"
                R"({\"name\": \"second\", \"timer\": 31, \"spot\": [0, 0, 0]}])",
                1, "expected get Manager.Ledger.fares =="},
        Failing{"not_a_query", "expect print == 1\n", 1, "'print' is not a query"},
        Failing{"timescale_infinite", "timescale inf\n", 1, "timescale needs a number from 0 to 100"},
        Failing{"timescale_nan", "timescale nan\n", 1, "timescale needs a number from 0 to 100"},
        Failing{"timescale_huge", "timescale 1e30\n", 1, "timescale needs a number from 0 to 100"},
        Failing{"frames_past_the_bound", "frames 1e19\n", 1, "frames needs a whole count from 0 to 10000000"},
        Failing{"frames_fraction", "frames 2.5\n", 1, "frames needs a whole count"},
        Failing{"realseconds_past_the_bound", "realseconds 1e9\n", 1, "realseconds needs a number from 0 to 86400"},
        Failing{"seconds_infinite", "seconds inf\n", 1, "seconds needs a number from 0 to 86400"},
        Failing{"hold_negative", "hold Car -1\n", 1, "hold needs a number of seconds from 0 to 86400"},
        Failing{"key_past_32_bits", "key Coins 1e19\n", 1, "key values are 32-bit integers"},
        Failing{"anim_integer_past_32_bits", "anim Passenger state 1e19\n", 1, "state takes a 32-bit integer"},
        Failing{"anim_float_infinite", "anim Passenger Vertical inf\n", 1, "Vertical takes a number"},
        // Numbers past a float's range would become infinity.
        Failing{"move_past_a_float", "move Car 1e308 0 0\n", 1, "move needs three numbers a float can hold"},
        Failing{"rot_past_a_float", "rot Car 0 1e39 0\n", 1, "rot needs three numbers"},
        Failing{"vector_field_past_a_float", "set Manager.Ledger.offset 1 1e308 2\n", 1, "a float can hold, got 1e+308"},
        Failing{"mass_negative", "set Crate.Rigidbody.mass -5\n", 1, "mass must be a number above 0"},
        Failing{"mass_zero", "set Crate.Rigidbody.mass 0\n", 1, "mass must be a number above 0"},
        Failing{"mass_huge", "set Crate.Rigidbody.mass 1e308\n", 1, "mass must be a number above 0 and at most"},
        Failing{"key_name_with_a_tab", "key \"Co\tins\" 5\n", 1, "without control characters"},
        // Words past what a command takes are refused, not ignored.
        Failing{"frames_extra", "frames 1 2\n", 1, "too many arguments for frames (usage: frames N)"},
        Failing{"activate_extra", "activate Car Seat\n", 1, "too many arguments for activate"},
        Failing{"move_extra", "move Car 1 2 3 4\n", 1, "too many arguments for move"},
        Failing{"key_extra", "key Coins 5 6\n", 1, "too many arguments for key"},
        Failing{"anim_extra", "anim Passenger SitCar true false\n", 1, "too many arguments for anim"},
        Failing{"query_extra", "pos Car .x .y\n", 1, "too many arguments for pos"},
        Failing{"spawn_extra", "spawn @Cone at Spot now\n", 1, "too many arguments for spawn"}),
    [](const auto& info) { return std::string(info.param.name); });

// A value nested far deeper than any scene uses is refused before anything copies or
// prints it; an error quotes only the start of a long value.
TEST_F(ConsoleCommands, DeepAndLongValuesGiveShortErrors) {
  // The brackets balance, so depth is the only thing wrong with this value. Code that walked it by
  // recursion could use up the stack.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // Both ways in are tried: set would store the value, while expect would compare with it.
  for (const std::string& line : {"set Manager.Ledger.mix " + deep, "expect get Manager.Ledger.mix == " + deep}) {
    EXPECT_EQ(run(line + "\n"), 1);
    EXPECT_NE(err.str().find("nested deeper than 1024 levels"), std::string::npos) << err.str().substr(0, 300);
    // The value alone is 200000 characters long, so this bound shows that it is not echoed back.
    EXPECT_LT(err.str().size(), 300u);
  }
  // 1 << 20 is 1048576 letters in one flat text, so the depth limit does not come into it and the
  // failure is that of the comparison.
  EXPECT_EQ(run("expect get Manager.Ledger.words == \"" + std::string(1 << 20, 'w') + "\"\n"), 1);
  EXPECT_NE(err.str().find("bytes)"), std::string::npos) << err.str().substr(0, 300);
  EXPECT_LT(err.str().size(), 1000u);
}

// A key the disk does not take fails the command, and the value is still read back for
// the rest of the session; once there is room the next write saves both.
// A key name holding a NUL would be stored as a name no one can type back.
TEST_F(ConsoleCommands, KeyNamesWithANulAreRefused) {
  // The length is passed because a std::string made from the bare literal would end at the NUL,
  // and the console would see only "key Co".
  EXPECT_EQ(run(std::string("key Co\0ins 5\n", 14)), 1);
  EXPECT_NE(err.str().find("without control characters"), std::string::npos) << err.str();
  EXPECT_EQ(run(std::string("expect key Co\0ins == 0\n", 23)), 1);
  // Asked with all six bytes, NUL included, so a key stored under the full name would be found.
  EXPECT_EQ(settings().has_key(std::string("Co\0ins", 6)), false);
  // After the refusals an ordinary command still works, and a mass above 0 is accepted and read
  // back.
  EXPECT_EQ(run("set Crate.Rigidbody.mass 35\nexpect get Crate.Rigidbody.mass == 35\n"), 0) << err.str();
}

// Moves the settings from memory to a database file on the test VFS, whose full flag plays a disk
// without room. The first key is written while there is still room, so the failure of the second
// comes from the flag and not from the setup.
TEST_F(ConsoleCommands, KeyFailsWhenTheWriteDoesNotReachTheDisk) {
  test::TempDir dir;
  // Clears what an earlier test may have left in the shared VFS before the database is opened on
  // it.
  test::reset_test_vfs();
  ASSERT_TRUE(settings().open(dir.path / "settings.db", test::kTestVfs));
  ASSERT_EQ(run("key Coins 1234\n"), 0) << err.str();
  test::test_vfs().full = true;
  EXPECT_EQ(run("key Coins 1734\n"), 1);
  EXPECT_NE(err.str().find("cannot save Coins (Progress can't be saved: the disk is full)"), std::string::npos)
      << err.str();
  // The session reads 1734, the value that could not be saved, and not the 1234 written before it.
  EXPECT_EQ(run("expect key Coins == 1734\n"), 0) << err.str();
  test::test_vfs().full = false;
  // Coins is not written again: saving another key takes the waiting value along, which is why
  // nothing is pending afterwards.
  EXPECT_EQ(run("key Music 1\n"), 0) << err.str();
  EXPECT_FALSE(settings().has_pending());
  // The settings outlive this test, so they leave the file while dir still exists, and the next
  // user finds the VFS in its normal state.
  settings().open_in_memory();
  test::reset_test_vfs();
}

// In a browser the store holds a commit back while the last one is copied to the browser's
// storage: a key written then is pending, not failed, and goes in when the copy is done.
TEST_F(ConsoleCommands, AKeyHeldForTheLastCommitsCopyIsNotAFailure) {
  test::TempDir dir;
  ASSERT_TRUE(settings().open(dir.path / "settings.db"));
  bool copying = false;
  int copies = 0;
  // The first and last hooks answer whether the copy is over; the middle one counts a commit's
  // copy and marks it as running. Nothing ends a copy by itself: the test plays the browser and
  // clears copying by hand.
  settings().set_commit_hooks([&] { return !copying; }, [&] {
    ++copies;
    copying = true;
  }, [&] { return !copying; });
  // The hooks hold references to copying and copies, so they must be gone before those locals are.
  // Being declared after them, unhook is destroyed first, and its destructor also runs when an
  // ASSERT leaves the test early.
  struct Unhook {
    ~Unhook() {
      settings().set_commit_hooks({}, {}, {});
      settings().open_in_memory();
    }
  } unhook;
  ASSERT_EQ(run("key Coins 10\n"), 0) << err.str();
  EXPECT_EQ(copies, 1) << "the commit's copy started";
  // copying is still true from the first key's commit, so this value has to wait; the command
  // reports success all the same.
  EXPECT_EQ(run("key Coins 20\n"), 0) << err.str();
  EXPECT_TRUE(settings().held_for_copy());
  EXPECT_FALSE(settings().all_stored());
  EXPECT_EQ(run("expect key Coins == 20\n"), 0) << err.str();
  copying = false;
  EXPECT_TRUE(settings().flush()) << "the copy is done: what waited is committed";
  // Committing the held 20 starts a copy of its own, the second after the one for 10.
  EXPECT_EQ(copies, 2);
  EXPECT_FALSE(settings().has_pending());
  // copying is true again at this point, yet nothing is held, because no write is waiting behind
  // the new copy.
  EXPECT_FALSE(settings().held_for_copy());
}

// A script together with the exact text it must print. output covers the whole script, with a
// newline after each printed line.
struct Printing {
  const char* name;
  const char* script;
  const char* output;
};

class PrintingCommands : public ConsoleCommands, public ::testing::WithParamInterface<Printing> {};

TEST_P(PrintingCommands, Print) {
  // An ASSERT, since after a failed script the printed text would be cut short and a second error
  // about it would only distract.
  ASSERT_EQ(run(GetParam().script), 0) << err.str();
  EXPECT_EQ(out.str(), GetParam().output);
}

// In "log_count" each Play of an unknown state logs one line, so two calls print 2. The hash rows
// settle where a comment begins: in Wheel#1 the sign is inside a word and in "a #b" inside quotes,
// so both are printed, while a # after a blank outside quotes drops the rest of the line.
INSTANTIATE_TEST_SUITE_P(
    Table, PrintingCommands,
    ::testing::Values(Printing{"exists", "exists Car/Seat\nexists Car/Boot\n", "true\nfalse\n"},
                      Printing{"scene", "scene\n", "scenes/commands.json\n"},
                      Printing{"anim", "anim Passenger Vertical\nanim Passenger SitCar\nanim-state Passenger\n",
                               "0.0\nfalse\nIdle\n"},
                      Printing{"enabled_and_playing", "enabled Radio.AudioSource\nplaying Quiet\n", "true\nfalse\n"},
                      Printing{"log_count", R"(call Passenger.Animator.Play Nope
call Passenger.Animator.Play Nope
log-count no state \"Nope\"
)",
                               "2\n"},
                      Printing{"vector_elements", "pos Car .y\nget Manager.Ledger.fares[0].spot .x\n", "2.0\n1.0\n"},
                      Printing{"spawn_prints_the_copy", "spawn @Cone\nspawn @Cone at Spot\n", "Cone\nCone#1\n"},
                      Printing{"expect_fail_says_why", "expect-fail press Nowhere\n",
                               "failed as expected: no object at 'Nowhere'\n"},
                      Printing{"hash_inside_a_word", "print Wheel#1 # the second wheel\n", "Wheel#1\n"},
                      Printing{"hash_inside_quotes", "print \"a #b\" # note\n", "a #b\n"},
                      // The escaped quote does not end the quoted text, so " #1" is no comment.
                      Printing{"escaped_quote_then_hash", R"(print "say \" #1\" now")", "say \" #1\" now\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsoleCommands, WaitUntilCountsRealTimeAndStopsOnceItHolds) {
  // Read from the engine's clock and not the machine's, so the measured wait does not depend on
  // how fast the test runs.
  const double start = engine.time().real_time;
  // A delayed call stops the radio half a second in.
  engine.find_path("Radio")->get<AudioSource>()->invoke("Stop", 0.5f);
  ASSERT_EQ(run("wait-until playing Radio == false 5s\n"), 0) << err.str();
  const double waited = engine.time().real_time - start;
  // The small allowance covers rounding in the summed frame times. The upper bound shows that the
  // wait ends soon after the sound stops and does not use up its 5 s.
  EXPECT_GE(waited, 0.5 - 1e-6);
  EXPECT_LT(waited, 0.6);
  // Frozen game time: real time still runs out.
  const double frozen_at = engine.time().real_time;
  // Radio is stopped and nothing starts it again, so the condition cannot come true and the
  // expected result is a timeout, exit value 1.
  ASSERT_EQ(run("timescale 0\nwait-until playing Radio == true 2s\n"), 1);
  // Time moves in whole frames, so the wait may miss 2 s by up to one frame of 1/60 s.
  EXPECT_NEAR(engine.time().real_time - frozen_at, 2.0, 1.0 / 60 + 1e-6);
}

TEST_F(ConsoleCommands, SpawnedCopyIsLiveAndKeepsTheTemplate) {
  ASSERT_EQ(run("spawn @Cone at Spot\n"), 0) << err.str();
  // The copy takes the plain name Cone, while the template is still reached as @Cone; both lookups
  // are needed to tell them apart.
  Object* copy = engine.find_path("Cone");
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->active());
  // Spawning must switch on the copy alone; an active template would show up in the scene as a
  // second cone.
  EXPECT_FALSE(engine.find_path("@Cone")->active());
  // Tip has no offset in the scene, so it belongs exactly where its parent is: at Spot's 7 0 -2,
  // and not at the template's 9 9 9. This shows that children move with the copy.
  EXPECT_NEAR(glm::distance(copy->find("Tip")->position(), Vec3(7, 0, -2)), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace zr::test
