// Runs of the real gameplay scene, recorded and played again in a fresh engine from their
// inputs alone: the demo, and random play with jittered frame lengths through the keys and
// the on-screen buttons. The replay reaches the recorded state hash at every second and at
// the end, prints the demo's lines at the same times, and never touches the player's store.
#include <filesystem>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "app/replay_command.h"
#include "app/run_capture.h"
#include "app/setup.h"
#include "autopilot/demo.h"
#include "game/register.h"
#include "gameplay/GhostRun.h"
#include "gameplay/Zorvo_GameManager.h"
#include "passengers/CutScene1.h"
#include "passengers/CutScene2.h"
#include "passengers/CutScene3.h"
#include "passengers/CutScene4.h"
#include "passengers/CutScene5.h"
#include "passengers/CutScene6.h"
#include "passengers/CutScene7.h"
#include "gameplay/run_state.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/render/ghost_figure.h"
#include "platform/services/random.h"
#include "platform/store/settings.h"
#include "platform/ui/pointer.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/vehicle_settings.h"
#include "tests/support/fresh_state.h"

namespace zorvo::test {
namespace {

using zr::replay::Recording;

// Holds what one recorded session leaves behind. A second finished run would overwrite rec, so
// tests first require runs to be 1 before they trust it.
struct Played {
  Recording rec;
  std::string printed;
  int runs = 0;
};

// The callback keeps a reference to p, so p must still be alive whenever a run finishes. Callers
// make sure of this by calling end_run() before they read it.
zr::RunCapture* add_capture(zr::Engine& engine, Played& p) {
  // The engine takes ownership. The raw pointer handed back is only good while that engine lives.
  auto* capture = engine.add_system(std::make_unique<zr::RunCapture>(engine, zr::RunCapture::Config{}));
  capture->on_finished = [&p](const Recording& r, bool) {
    p.rec = r;
    ++p.runs;
  };
  return capture;
}

// The capture is added before run_demo so that it is present from the run's first frame.
Played record_demo() {
  Played p;
  zr::Engine engine;
  zr::install_systems(engine, false);
  zr::RunCapture* capture = add_capture(engine, p);
  std::ostringstream out;
  const DemoResult r = run_demo(engine, {}, &out);
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot be
  // used in a function that returns one.
  EXPECT_EQ(r.exit_code, 0) << out.str();
  // Closes a run that is still open, so that on_finished has filled p.rec before it is returned. A
  // run that has already ended must not be reported twice, or the runs == 1 checks fail.
  capture->end_run();
  p.printed = out.str();
  return p;
}

// No capture is added here, so a replay is not itself recorded. The printed lines are copied out
// only when the caller passes a string.
zr::ReplayResult replay(const Recording& rec, std::string* printed = nullptr, zr::ReplayOptions options = {}) {
  zr::Engine engine;
  zr::install_systems(engine, false);
  std::ostringstream out;
  zr::ReplayResult r = zr::replay_run(engine, rec, &out, options);
  if (printed) *printed = out.str();
  return r;
}

// Taps what the game asks to be tapped (the start button, the phone, a call button) as a
// player would, and holds random keys for random spans, on frames of random length.
Played record_random_play(uint64_t seed, double seconds) {
  Played p;
  zr::Engine engine;
  zr::install_systems(engine, false);
  auto* input = engine.add_system(std::make_unique<zr::InputSystem>(engine));
  zr::RunCapture* capture = add_capture(engine, p);
  // Written before the scene is loaded, so that whatever reads them while it starts sees these
  // values.
  zr::settings().write_int("Mode", 0);
  zr::settings().write_int("CurrentLevel", 1);
  std::string error;
  EXPECT_TRUE(engine.load_scene_now(run::kGameplayScene, &error)) << error;
  // Key flips and frame lengths are both drawn from this one generator, in a fixed order. Adding
  // or removing a draw changes the whole session that a seed gives.
  zr::Random rng(seed);
  const char* keys[] = {"Up", "Down", "Left", "Right"};
  // Mirrors which keys are down, so that each flip sends the matching key_down or key_up.
  bool held[4] = {};
  double next_tap = 0;
  // Something can be tapped if it exists, is active and is not held back by a Button that is not
  // interactable. An object without a Button passes, and null gives false.
  auto shown = [](zr::Object* o) {
    const zr::Button* b = o ? o->get<zr::Button>() : nullptr;
    return o && o->active() && (!b || b->interactable);
  };
  // Ends early if the run finishes by itself. Otherwise the engine's own clock decides, not the
  // frame count, since frames differ in length.
  while (capture->recorder().recording() && engine.time().real_time < seconds) {
    // Looks for something to tap every half second at most. The press happens outside
    // frame_seconds, which is what makes it a between-frames input in the recording.
    if (engine.time().real_time >= next_tap) {
      next_tap = engine.time().real_time + 0.5;
      const auto* m = engine.find<Zorvo_GameManager>();
      std::vector<zr::Object*> tap;
      if (m && m->StartButton1) tap.push_back(&m->StartButton1->object());
      if (m) tap.push_back(m->Phonebtn.get());
      // A scene need not hold all of the cut scenes. Those not found stay null and are skipped
      // below.
      const CutSceneBase* cuts[] = {engine.find<CutScene1>(), engine.find<CutScene2>(), engine.find<CutScene3>(),
                                    engine.find<CutScene4>(), engine.find<CutScene5>(), engine.find<CutScene6>(),
                                    engine.find<CutScene7>()};
      for (const CutSceneBase* c : cuts)
        if (c) tap.push_back(c->CallButton.get());
      // The order of the list is the priority: start button, phone, then the call buttons. Only
      // the first one that can be tapped is pressed, so one round never gives two taps.
      for (zr::Object* o : tap)
        if (shown(o)) {
          zr::ui::press(*o);
          break;
        }
    }
    // Each key has a 4% chance per frame of changing state, so it stays up or down for about 1 /
    // 0.04 = 25 frames on average. Several keys, even opposite ones, can be down together.
    for (int k = 0; k < 4; ++k)
      if (rng.value01() < 0.04f) {
        held[k] = !held[k];
        held[k] ? input->key_down(keys[k]) : input->key_up(keys[k]);
      }
    // Mostly 60 to 120 frames a second; now and then a hitch past the clock's cap.
    const double dt = rng.value01() < 0.01f ? 0.5 : rng.range_float(1.0f / 120, 1.0f / 50);
    // Key changes made above reach their controls during this call, so the recording marks them as
    // in-frame inputs, unlike the taps.
    engine.frame_seconds(dt);
  }
  capture->end_run();
  return p;
}

// gtest builds a new fixture for each test, so every test starts from fresh_state(). Registration
// therefore runs many times in one process and has to bear being repeated.
class ReplayTest : public ::testing::Test {
 protected:
  ReplayTest() {
    zr::test::fresh_state();
    zorvo::register_game_components();
  }
};

TEST_F(ReplayTest, TheDemoReplaysFromItsInputsToTheSameStatesAndLines) {
  const Played demo = record_demo();
  ASSERT_EQ(demo.runs, 1);
  const Recording& rec = demo.rec;
  EXPECT_EQ(rec.outcome, zr::replay::Outcome::complete);
  EXPECT_FALSE(rec.inputs.empty());
  EXPECT_GT(rec.hashes.size(), 30u) << "a hash every second of a minute's drive";
  EXPECT_FALSE(rec.track.empty());
  std::string printed;
  const zr::ReplayResult r = replay(rec, &printed);
  EXPECT_TRUE(r.matches) << r.error;
  // Guards against a replay that agrees as far as it goes but plays fewer frames than were
  // recorded.
  EXPECT_EQ(r.frames, rec.frame_nanos.size());
  EXPECT_EQ(printed, demo.printed) << "the same event lines at the same times";
}

// The capture is already watching while the menu runs, yet only the drive may count as a run. The
// replay starts without those menu frames, so the recording must not depend on them.
TEST_F(ReplayTest, ARunThatBeganAfterTheMenuReplaysFromAFreshEngine) {
  Played p;
  {
    zr::Engine engine;
    zr::install_systems(engine, false);
    zr::RunCapture* capture = add_capture(engine, p);
    std::string error;
    ASSERT_TRUE(engine.load_scene_now("Zorvo_Main", &error)) << error;
    // 120 frames of 1/60 s are two seconds of menu.
    for (int i = 0; i < 120; ++i) engine.frame_seconds(1.0 / 60);
    std::ostringstream out;
    EXPECT_EQ(run_demo(engine, {}, &out).exit_code, 0) << out.str();
    capture->end_run();
    p.printed = out.str();
  }
  ASSERT_EQ(p.runs, 1);
  std::string printed;
  const zr::ReplayResult r = replay(p.rec, &printed);
  EXPECT_TRUE(r.matches) << r.error;
  EXPECT_EQ(printed, p.printed);
}

TEST_F(ReplayTest, ALevelPlaysTheSameWhateverRanBeforeItInTheEngine) {
  // The autopilot's run of career level 1 in a fresh engine, then again in engines that ran
  // something else first for a number of frames that leaves part of a physics step over.
  auto run_level = [](zr::Engine& engine) {
    DemoOptions options;
    // Levels are counted from zero, so 0 is career level 1.
    options.level = 0;
    std::ostringstream out;
    EXPECT_EQ(run_demo(engine, options, &out).exit_code, 0) << out.str();
    return out.str();
  };
  Played fresh;
  std::string fresh_lines;
  {
    zr::Engine engine;
    zr::install_systems(engine, false);
    zr::RunCapture* capture = add_capture(engine, fresh);
    fresh_lines = run_level(engine);
    capture->end_run();
  }
  ASSERT_EQ(fresh.runs, 1);
  ASSERT_FALSE(fresh.rec.track.empty());
  struct Before {
    const char* what;
    const char* scene;
    int frames;  // of 1/60 s; the level itself when no scene is named
  };
  // Seven frames of 1/60 s come to about 0.117 s. The accumulator check below makes sure that this
  // is not a whole number of physics steps.
  const Before cases[] = {{"the same level", nullptr, 0}, {"the menu for 7 frames", "Zorvo_Main", 7}};
  for (const Before& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the fresh run or the previous case left behind, so that only the warm-up differs
    // between cases.
    zr::test::fresh_state();
    zr::Engine engine;
    zr::install_systems(engine, false);
    if (c.scene) {
      std::string error;
      ASSERT_TRUE(engine.load_scene_now(c.scene, &error)) << error;
      for (int i = 0; i < c.frames; ++i) engine.frame_seconds(1.0 / 60);
    } else {
      run_level(engine);
      zr::settings().write_int("Coins", 0);  // the level pays again, from where the fresh run began
    }
    // Without a remainder from the warm-up the comparison would pass without testing anything, so
    // this is a precondition and not a result.
    ASSERT_NE(engine.clock().state().accumulator, 0) << "part of a step left over";
    Played again;
    // Added only after the warm-up, so a level played there is not counted in again.runs.
    zr::RunCapture* capture = add_capture(engine, again);
    const std::string lines = run_level(engine);
    capture->end_run();
    ASSERT_EQ(again.runs, 1);
    EXPECT_EQ(lines, fresh_lines) << "the same events at the same times";
    EXPECT_EQ(again.rec.frame_nanos.size(), fresh.rec.frame_nanos.size());
    // Compared exactly, with no tolerance: the same steps have to give the same bits.
    EXPECT_EQ(again.rec.run_seconds, fresh.rec.run_seconds);
    EXPECT_TRUE(again.rec.track == fresh.rec.track) << "the rickshaw took the same path";
  }
}

TEST_F(ReplayTest, RandomPlayOnJitteredFramesReplaysAndATuningChangeIsCaughtAtItsFirstSecond) {
  const Played play = record_random_play(0x5eed, 40);
  ASSERT_EQ(play.runs, 1);
  const Recording& rec = play.rec;
  // With one hash a second, this shows that play went on for about 30 of the 40 seconds and did
  // not end at once.
  ASSERT_GE(rec.hashes.size(), 30u);
  size_t in_frame = 0, between = 0;
  // The conditional yields one of the two counters itself, so the ++ outside the brackets raises
  // the chosen one.
  for (const auto& in : rec.inputs) (in.in_frame ? in_frame : between)++;
  EXPECT_GT(in_frame, 10u) << "keys reach their controls inside a frame";
  EXPECT_GT(between, 0u) << "taps come between frames";
  const zr::ReplayResult same = replay(rec);
  EXPECT_TRUE(same.matches) << same.error;
  EXPECT_FALSE(same.first_different_second);

  // A held button's input rises 1% faster: the replay says from which second on it differs.
  zr::ReplayOptions changed;
  // The hook runs inside replay(), after the engine is built. The settings it changes outlive that
  // engine, which is why the factor is divided out again after the replay.
  changed.before_first_frame = [](zr::Engine&) { zr::vehicle_settings().button_sensitivity *= 1.01f; };
  const zr::ReplayResult other = replay(rec, nullptr, changed);
  zr::vehicle_settings().button_sensitivity /= 1.01f;
  EXPECT_FALSE(other.matches);
  ASSERT_TRUE(other.first_different_second);
  // The first hash must still agree, since the changed value only matters once a button has been
  // held.
  EXPECT_GT(*other.first_different_second, 0u);
  EXPECT_NE(other.error.find("at second " + std::to_string(*other.first_different_second)), std::string::npos)
      << other.error;
  EXPECT_LT(other.frames, rec.frame_nanos.size()) << "it stops where it went another way";
}

TEST_F(ReplayTest, WatchingNeverPaysCoinsOrWritesKeys) {
  const auto dir = std::filesystem::temp_directory_path() / "zr_replay_store_test";
  // Files left by a run that was cut short would give the store old coins and spoil the check for
  // exactly 500.
  std::filesystem::remove_all(dir);
  const auto file = dir / "settings.db";
  zr::settings().open(file);
  const Played demo = record_demo();
  ASSERT_EQ(zr::settings().read_int("Coins"), 500);
  std::vector<std::pair<std::string, int32_t>> before;
  // The odd default tells a missing key from one that holds zero, so a key newly written by the
  // replay would show up as well.
  for (const std::string& k : run::simulation_keys()) before.emplace_back(k, zr::settings().read_int(k, -12345));

  const zr::ReplayResult r = replay(demo.rec);
  EXPECT_TRUE(r.matches) << r.error;
  EXPECT_NE(std::find(r.events.events.begin(), r.events.events.end(), "coins 500"), r.events.events.end())
      << "the replay's own copy was paid";
  EXPECT_TRUE(zr::settings().in_memory()) << "a replay plays on a throw-away store";

  // Opens the player's file again, so the values compared are those on disk and not those of the
  // replay's store.
  zr::settings().open(file);
  for (const auto& [k, v] : before) EXPECT_EQ(zr::settings().read_int(k, -12345), v) << k;
  // Leaves the file before its directory is deleted, and keeps later writes away from it.
  zr::settings().open_in_memory();
  std::filesystem::remove_all(dir);
}

TEST_F(ReplayTest, RecordingsThatCannotBePlayedExactlyAreRefused) {
  const Played demo = record_demo();
  // Each case spoils one thing in a good recording and names a piece of the message that must
  // explain the refusal.
  struct Case {
    const char* name;
    void (*change)(Recording&);
    const char* says;
  };
  const Case cases[] = {
      {"other assets", [](Recording& r) { r.header.build.assets_hash ^= 1; }, "another build"},
      {"another compiler", [](Recording& r) { r.header.build.compiler = "clang 15"; }, "another build"},
      {"a console line during play", [](Recording& r) { r.not_replayable = "a console command was typed: speed 9"; },
       "cannot be replayed: a console command was typed: speed 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new copy for each case, so that changes do not add up and each refusal has a single cause.
    Recording rec = demo.rec;
    c.change(rec);
    std::string printed;
    const zr::ReplayResult r = replay(rec, &printed);
    EXPECT_TRUE(r.refused);
    EXPECT_FALSE(r.matches);
    EXPECT_EQ(r.frames, 0u) << "nothing is played";
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
  }
}

TEST_F(ReplayTest, ARunEndsWhenItsResultShowsAndIsKeptAsTheLevelsLastAndBest) {
  const auto dir = std::filesystem::temp_directory_path() / "zr_replay_files_test";
  std::filesystem::remove_all(dir);
  {
    zr::Engine engine;
    zr::install_systems(engine, false);
    // Unlike add_capture, this sets a data directory, so the run is written to files.
    zr::RunCapture::Config config;
    config.data_dir = dir;
    auto* capture = engine.add_system(std::make_unique<zr::RunCapture>(engine, config));
    const DemoResult r = run_demo(engine, {}, nullptr);
    ASSERT_EQ(r.exit_code, 0);
    // end_run() is not called in this test, so the run must have been ended by the game itself.
    EXPECT_FALSE(capture->recorder().recording()) << "the complete panel ended the run";
    EXPECT_EQ(capture->last_file(), zr::replay_file(dir, 0, 0, false).string());
  }
  // The only run in an empty directory is both the last and the best, so both files must hold it.
  for (bool best : {false, true}) {
    const auto read = zr::replay::read_file(zr::replay_file(dir, 0, 0, best).string());
    ASSERT_TRUE(read.recording) << read.error;
    EXPECT_EQ(read.recording->outcome, zr::replay::Outcome::complete);
    EXPECT_EQ(read.recording->header.mode, 0);
    EXPECT_EQ(read.recording->header.level, 0);
  }
  // The level index is zero-based but the file name counts from one: index 4 becomes 05.
  EXPECT_EQ(zr::replay_file(dir, 2, 4, true).filename(), "stunt-05-best.zrrun");
  std::filesystem::remove_all(dir);
}

TEST_F(ReplayTest, TheGhostOfTheBestRunChangesNothingOfTheRun) {
  const auto dir = std::filesystem::temp_directory_path() / "zr_replay_ghost_test";
  std::filesystem::remove_all(dir);
  zr::RunCapture::Config config;
  config.data_dir = dir;
  // One run makes the level's best; then the same level with its ghost, and without.
  struct Run {
    Recording rec;
    int ghost_frames = 0;
    int close = 0, drawn_close = 0;  // frames it stood within reach of the player, and drew sprites
    int drawn_apart = 0;             // frames it drew well away from the player
    float apart_alpha = 0;
  };
  // Settings start afresh on each call, but dir is shared by all of them. That is how the best run
  // of the first call becomes the ghost of the later ones, so the order of calls matters.
  auto play = [&](bool ghost, bool slower = false) {
    Run run;
    zr::test::fresh_state();
    // Written only to switch the ghost off. The other runs rely on it being on by default.
    if (!ghost) zr::settings().write_int("SettingsGhost", 0);
    zr::Engine engine;
    zr::install_systems(engine, false);
    auto* capture = engine.add_system(std::make_unique<zr::RunCapture>(engine, config));
    capture->on_finished = [&run](const Recording& r, bool) { run.rec = r; };
    DemoOptions options;
    options.level = 0;
    if (slower) options.autopilot = AutopilotSettings::handicapped();
    options.after_frame = [&] {
      const GhostRun* g = engine.find<GhostRun>();
      const zr::Object* figure = g ? g->Figure.get() : nullptr;
      if (figure && figure->active()) {
        ++run.ghost_frames;
        // What it draws, by how far the player's rickshaw is.
        const auto* m = engine.find<Zorvo_GameManager>();
        const zr::Object* car = m ? m->Player.get() : nullptr;
        std::vector<zr::ParticleSprite> sprites;
        figure->get<zr::GhostFigure>()->append_sprites(sprites);
        // With no player the distance is -1, which fails both tests below, so the frame counts as
        // neither close nor apart.
        const float apart = car ? glm::length(figure->position() - car->position()) : -1;
        // Both counters belong to the if through the comma. drawn_close rises by one for a frame
        // with sprites, however many there are.
        if (apart >= 0 && apart < GhostRun::kHiddenWithin) run.drawn_close += sprites.empty() ? 0 : 1, ++run.close;
        // Distances between the two limits are left out, so the alpha kept here is not one from
        // the stretch in between.
        if (apart > GhostRun::kShownFrom && !sprites.empty()) {
          ++run.drawn_apart;
          run.apart_alpha = sprites.front().color.a;
        }
      }
      return true;
    };
    EXPECT_EQ(run_demo(engine, options, nullptr).exit_code, 0);
    return run;
  };
  const Run first = play(true);
  EXPECT_EQ(first.ghost_frames, 0) << "no best yet, no ghost";
  // Without a stored best the next run would have no ghost, and the comparison would prove
  // nothing.
  ASSERT_TRUE(std::filesystem::exists(zr::replay_file(dir, 0, 0, true)));
  const Run with = play(true), without = play(false);
  EXPECT_GT(with.ghost_frames, 600) << "the ghost drives along";
  // The demo drives its best run again: the ghost rides on the player's rickshaw all the way,
  // and must never cloud it.
  EXPECT_GT(with.close, 600);
  EXPECT_EQ(with.drawn_close, 0) << "drawn over the player's own rickshaw";
  // A slower driver sees it pull away, drawn whole.
  const Run behind = play(true, true);
  EXPECT_GT(behind.drawn_apart, 100);
  // 0x5a is 90, so the expected alpha is 90 / 255, about 0.35.
  EXPECT_FLOAT_EQ(behind.apart_alpha, 0x5a / 255.0f) << "the scene's colour, unfaded";
  EXPECT_EQ(behind.drawn_close, 0);
  EXPECT_EQ(without.ghost_frames, 0) << "switched off in the settings";
  ASSERT_FALSE(with.rec.hashes.empty());
  // The hashes of each second are compared as well as the final one, so a difference that evens
  // out by the end is still caught.
  EXPECT_EQ(with.rec.hashes, without.rec.hashes);
  EXPECT_EQ(with.rec.final_hash, without.rec.final_hash);
  EXPECT_EQ(with.rec.frame_nanos.size(), without.rec.frame_nanos.size());
  EXPECT_EQ(with.rec.inputs, without.rec.inputs);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zorvo::test
