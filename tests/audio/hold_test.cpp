// When sounds wait: a pause hold of the engine holds every source, time scale 0 holds all
// but the real-time ones (the ring during the call), and each comes back where it was.
// Also what a source hands the back end: the music flag streams, the groups' volumes, the pitch.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"

namespace zr {
namespace {

// Runs a real engine and audio system with three looping sources, one for each way of waiting:
// music, a plain effect and a real-time ring. Tests change the engine's state, run some frames,
// then compare each source with its voice in the back end.
class HoldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_audio_components();
    sys = engine.add_system(std::make_unique<AudioSystem>(engine, AudioOptions{false, {}}));
    std::vector<int16_t> pcm(8000, 1000);
    // 8000 samples at 8000 Hz make a clip of exactly one second. It is added under a name before
    // the sources ask for it, so no sound file is needed.
    sys->clips().add(std::make_shared<const audio::AudioClip>(audio::clip_from_samples("test/one_second", pcm, 8000)));
    music = source("Music", true, false);
    engine_loop = source("Engine", false, false);
    ring = source("Ring", false, true);
  }
  // The fields are set before play(), so the voice starts with them. Looping keeps a source
  // playing however long a test runs.
  AudioSource* source(const char* name, bool is_music, bool real_time) {
    auto* s = engine.create_object(name)->add<AudioSource>();
    s->clip = "test/one_second";
    s->loop = true;
    s->music = is_music;
    s->real_time = real_time;
    s->play();
    return s;
  }
  void run(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so a product such as 5.9999 still runs 6 frames.
    // run(0.25) is 15 frames.
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) engine.frame_seconds(1.0 / 60);
  }
  // The cast is unchecked and holds only while the options in SetUp give the silent back end.
  audio::SilentBackend& silent() { return static_cast<audio::SilentBackend&>(sys->backend()); }
  // Dereferences the lookup, so the source must have a live voice when this is called.
  bool voice_paused(AudioSource* s) { return silent().voice(s->voice())->paused; }

  Engine engine;
  // These are plain pointers to things the engine owns, valid only as long as it lives.
  AudioSystem* sys = nullptr;
  AudioSource *music = nullptr, *engine_loop = nullptr, *ring = nullptr;
};

TEST_F(HoldTest, WhatWaitsWhileTimeStandsStill) {
  struct Case {
    const char* what;
    bool hold;
    float time_scale;
    bool music_waits, engine_waits, ring_waits;
  };
  const Case cases[] = {
      {"playing", false, 1, false, false, false},
      {"fast forward", false, 2, false, false, false},
      {"phone call freeze", false, 0, true, true, false},
      {"pause hold", true, 1, true, true, true},
      {"pause hold in the freeze", true, 0, true, true, true},
  };
  // The rows run one after another on the same sources, so each must undo its hold and its time
  // scale or the next row starts from the wrong state.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.set_time_scale(c.time_scale);
    if (c.hold) engine.hold_pause();
    run(0.2);
    EXPECT_EQ(music->is_paused(), c.music_waits);
    EXPECT_EQ(engine_loop->is_paused(), c.engine_waits);
    EXPECT_EQ(ring->is_paused(), c.ring_waits);
    EXPECT_EQ(voice_paused(engine_loop), c.engine_waits) << "the device voice follows";
    EXPECT_EQ(sys->holding(*ring), c.ring_waits);
    // Releases only what this row held, to keep the engine's hold and release calls in pairs.
    if (c.hold) engine.release_pause();
    engine.set_time_scale(1);
    run(0.1);
    for (AudioSource* s : {music, engine_loop, ring}) {
      EXPECT_TRUE(s->is_playing()) << s->object().name() << " plays again";
      EXPECT_FALSE(voice_paused(s)) << s->object().name();
    }
  }
}

TEST_F(HoldTest, APositionIsKeptThroughTheHold) {
  run(0.25);
  engine.hold_pause();
  run(2.0);
  EXPECT_NEAR(engine_loop->time(), 0.25, 0.02) << "a held sound does not move on";
  engine.release_pause();
  run(0.25);
  // 15 more frames carry the position from 0.25 to 0.5 s. The tolerance of 0.02 s is slightly more
  // than one frame.
  EXPECT_NEAR(engine_loop->time(), 0.5, 0.02);
}

// Three game actions inside a freeze have different outcomes: a stop is final, an unpause is
// overruled by the next frame, and a new source is caught by the hold although it started later.
TEST_F(HoldTest, WhatTheGameDoesDuringAHoldStands) {
  engine.set_time_scale(0);
  run(0.1);
  engine_loop->stop();   // stopped during the freeze: stays stopped
  music->unpause();      // let go by the game: held again on the next frame
  run(0.1);
  EXPECT_TRUE(music->is_paused());
  AudioSource* late = source("Late", false, false);  // started during the freeze
  run(0.1);
  EXPECT_TRUE(late->is_paused());
  engine.set_time_scale(1);
  run(0.1);
  EXPECT_FALSE(engine_loop->is_playing());
  EXPECT_TRUE(music->is_playing());
  EXPECT_TRUE(late->is_playing());
  // A source the game paused itself is not resumed by the audio system.
  engine_loop->play();
  // Paused by the game before the hold begins, so the release must leave it alone. The system has
  // to tell its own pauses from the game's.
  engine_loop->pause();
  engine.hold_pause();
  run(0.1);
  engine.release_pause();
  run(0.1);
  EXPECT_TRUE(engine_loop->is_paused());
}

TEST_F(HoldTest, GroupsVolumesAndStreamingReachTheVoices) {
  music->volume = 0.8f;
  engine_loop->volume = 0.5f;
  sys->set_music_volume(0.5f);
  sys->set_effects_volume(0.2f);
  // New volumes reach the voices when frames run, so the checks come after this.
  run(0.05);
  // Source volume times group volume: 0.8 * 0.5 = 0.4 for the music, and 0.5 * 0.2 = 0.1 for the
  // effect below.
  EXPECT_FLOAT_EQ(silent().voice(music->voice())->volume, 0.4f);
  EXPECT_FLOAT_EQ(silent().voice(engine_loop->voice())->volume, 0.1f);
  EXPECT_FLOAT_EQ(music->applied_volume(), 0.4f);
  EXPECT_TRUE(silent().voice(music->voice())->stream) << "music is decoded while it plays";
  EXPECT_FALSE(silent().voice(engine_loop->voice())->stream);
  sys->set_music_volume(0);
  run(0.05);
  // Volume 0 mutes but does not stop: the voice is still there to be looked up.
  EXPECT_FLOAT_EQ(silent().voice(music->voice())->volume, 0.0f);
  EXPECT_FLOAT_EQ(silent().voice(engine_loop->voice())->volume, 0.1f) << "effects keep their volume";
}

TEST_F(HoldTest, PitchSetsThePlayingSpeed) {
  AudioSource* once = source("Once", false, false);
  once->loop = false;
  once->pitch = 2;
  // source() has already started it as a loop at normal speed, so it is played again with the new
  // settings.
  once->play();
  run(0.25);
  EXPECT_NEAR(once->time(), 0.5, 0.02);
  EXPECT_FLOAT_EQ(silent().voice(once->voice())->pitch, 2.0f);
  // 0.55 s in all at double speed covers 1.1 s of sound, past the end of the clip.
  run(0.3);
  EXPECT_FALSE(once->is_playing()) << "a 1 s clip at double speed is over in half a second";
  engine_loop->pitch = 0.5f;
  run(0.05);
  EXPECT_FLOAT_EQ(silent().voice(engine_loop->voice())->pitch, 0.5f) << "a playing voice follows a new pitch";
  engine_loop->pitch = std::numeric_limits<float>::quiet_NaN();
  run(0.05);
  EXPECT_FLOAT_EQ(engine_loop->applied_pitch(), 1.0f) << "a bad pitch plays as recorded";
}

}  // namespace
}  // namespace zr
