/*
 * Checks the time arithmetic of a single sound without a clock or a device: the times are plain
 * numbers handed to Playback. Each row makes its calls on a fresh object, then asks at one moment
 * whether it plays and where it is.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/audio/playback.h"

namespace zr::audio {
namespace {

// A clip of 2 s; each case acts on a Playback and checks playing/position at a time.
struct PlaybackCase {
  const char* label;
  std::function<void(Playback&)> act;
  // An absolute time on the same scale as start(), not the time since the start: started at 10 and
  // asked at 11, the position is 1.
  double at;
  bool playing;
  // Counted within the current pass. A loop of 2 s started at 10 is 5 s along at 15, which is 1 s
  // into its third pass.
  double position;
};

class PlaybackOverTime : public ::testing::TestWithParam<PlaybackCase> {};

TEST_P(PlaybackOverTime, State) {
  Playback p;
  GetParam().act(p);
  EXPECT_EQ(p.is_playing(GetParam().at), GetParam().playing);
  EXPECT_NEAR(p.position(GetParam().at), GetParam().position, 1e-9);
}

// The end does not count as playing: at 12 a sound started at 10 is over and its position stays at
// 2, whereas stop() sets it back to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaybackOverTime,
    ::testing::Values(
        PlaybackCase{"NeverStarted", [](Playback&) {}, 1, false, 0},
        PlaybackCase{"Midway", [](Playback& p) { p.start(10, 2, false); }, 11, true, 1},
        PlaybackCase{"JustBeforeEnd", [](Playback& p) { p.start(10, 2, false); }, 11.999, true, 1.999},
        PlaybackCase{"AtEnd", [](Playback& p) { p.start(10, 2, false); }, 12, false, 2},
        PlaybackCase{"LoopKeepsGoing", [](Playback& p) { p.start(10, 2, true); }, 15, true, 1},
        PlaybackCase{"Stopped", [](Playback& p) { p.start(10, 2, true); p.stop(); }, 11, false, 0},
        PlaybackCase{"PausedHolds", [](Playback& p) { p.start(0, 2, false); p.pause(0.5); }, 5, false, 0.5},
        PlaybackCase{"ResumedShifts",
                     [](Playback& p) {
                       // The pause lasts from 0.5 to 3.0, so 2.5 s are taken off: 4.4 - 2.5 = 1.9.
                       p.start(0, 2, false);
                       p.pause(0.5);
                       p.resume(3.0);
                     },
                     4.4, true, 1.9},
        PlaybackCase{"ResumedEnds",
                     [](Playback& p) {
                       // With the same 2.5 s shift the end moves from 2 to 4.5, the very moment
                       // asked about.
                       p.start(0, 2, false);
                       p.pause(0.5);
                       p.resume(3.0);
                     },
                     4.5, false, 2},
        PlaybackCase{"PauseAfterEndDoesNothing", [](Playback& p) { p.start(0, 2, false); p.pause(3); }, 3, false, 2},
        PlaybackCase{"ZeroLength", [](Playback& p) { p.start(0, 0, true); }, 0, false, 0},
        PlaybackCase{"LoopOffFinishesPass",
                     [](Playback& p) {
                       // The third pass began at 4, so it may run on until 6. Measured from the
                       // first start, the sound would have ended at 2.
                       p.start(0, 2, true);
                       p.set_loop(false, 5);  // in the third pass, 1 s in
                     },
                     5.9, true, 1.9},
        PlaybackCase{"LoopOffThenEnds",
                     [](Playback& p) {
                       // Here the pass is over, and the position is the full length rather than
                       // the 0 a new pass would give.
                       p.start(0, 2, true);
                       p.set_loop(false, 5);
                     },
                     6.0, false, 2},
        PlaybackCase{"Restart", [](Playback& p) { p.start(0, 2, false); p.start(5, 2, false); }, 6, true, 1}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace zr::audio
