// Plays of the game in a window, recorded as a player's runs are (the steps files beside
// them drove the window: the splash, the menu, the level, the keys), each re-simulated
// headless from its inputs alone. Every recorded state hash and the end state must come
// out again, and the event lines and end with them must equal the text beside the
// recording, so a change of behaviour shows as a diff of that text to review.
//
// To record one again: play its steps file with the window-play tool on a data folder whose
// store opens the level (see the .steps file), take replays/<level>-last.zrrun from that
// folder, and write the lines this test prints for it into the .txt.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/replay_command.h"
#include "app/setup.h"
#include "game/register.h"
#include "platform/core/engine.h"
#include "platform/replay/recording.h"
#include "tests/support/fresh_state.h"

namespace zorvo::test {
namespace {

std::string end_line(const zr::replay::Recording& rec, const zr::ReplayResult& r) {
  static const char* const outcomes[] = {"unfinished", "complete", "failed", "left"};
  return "end: " + std::string(outcomes[static_cast<int>(rec.outcome)]) + " after " + std::to_string(r.frames) +
         " frames, " + std::to_string(r.hashes) + " state hashes\n";
}

class RecordedPlay : public ::testing::TestWithParam<const char*> {};

TEST_P(RecordedPlay, ReplaysFromItsInputsToEveryRecordedState) {
  const std::string base = std::string(ZR_FIXTURES) + "/" + GetParam();
  const zr::replay::ReadResult file = zr::replay::read_file(base + ".zrrun");
  ASSERT_TRUE(file.recording) << file.error;
  std::ifstream text(base + ".txt");
  ASSERT_TRUE(text) << base << ".txt";
  const std::string expected((std::istreambuf_iterator<char>(text)), {});

  zr::test::fresh_state();
  zorvo::register_game_components();
  zr::Engine engine;
  zr::install_systems(engine, false);
  std::ostringstream out;
  // The content's identity is not checked: any change of assets or code that leaves the
  // simulation as it was still replays; one that changes it fails below, at its second.
  zr::ReplayOptions options;
  options.check_build = false;
  const zr::ReplayResult r = zr::replay_run(engine, *file.recording, &out, options);
  EXPECT_FALSE(r.refused) << r.error;
  EXPECT_TRUE(r.matches) << r.error;
  EXPECT_EQ(r.frames, file.recording->frame_nanos.size());
  EXPECT_GT(r.hashes, 10u);
  EXPECT_EQ(out.str() + end_line(*file.recording, r), expected);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RecordedPlay, ::testing::Values("career-01", "career-02", "career-03", "stunt-01"),
                         [](const auto& info) {
                           std::string n = info.param;
                           for (char& c : n) c = c == '-' ? '_' : c;
                           return n;
                         });

}  // namespace
}  // namespace zorvo::test
