/*
 * Exercises AudioSource against a back end that makes no sound but keeps a record of its voices.
 * The fixture builds an engine with an AudioSystem, adds a generated clip and gives one object a
 * source for it. Tests then start, pause or stop the source, step the engine in sixtieths of a
 * second, and compare the source's own state with the voices the back end still holds. Log lines
 * are captured so that refused or failed plays can be checked too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/synth.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace zr {
namespace {

// A scene with the silent back end and a 1 s test clip.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_audio_components();
    set_log_sink([this](std::string_view l) { log.emplace_back(l); });
    sys = engine.add_system(std::make_unique<AudioSystem>(engine, AudioOptions{false, {}}));
    // 8000 samples at 8000 per second make exactly one second, the length that the timings below
    // are built on.
    std::vector<int16_t> pcm(8000, 1000);
    sys->clips().add(std::make_shared<const audio::AudioClip>(audio::clip_from_samples("test/one_second", pcm, 8000)));
    phone = engine.create_object("Phone");
    src = phone->add<AudioSource>();
    src->clip = "test/one_second";
  }
  // The sink writes into this fixture's log, which is destroyed before the engine because it is
  // declared later. Removing the sink here keeps later messages from reaching a dead vector.
  void TearDown() override { set_log_sink({}); }

  // Adding 0.5 rounds to the nearest whole frame, so a product that lands just under an integer
  // does not lose one: 0.25 s is 15 frames.
  void run(double seconds) {
    int n = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < n; ++i) engine.frame_seconds(1.0 / 60);
  }
  // The cast is unchecked and holds only while SetUp's options select the silent back end, which
  // StopsAfterClipLength asserts.
  audio::SilentBackend& silent() { return static_cast<audio::SilentBackend&>(sys->backend()); }

  Engine engine;
  AudioSystem* sys = nullptr;
  Object* phone = nullptr;
  AudioSource* src = nullptr;
  std::vector<std::string> log;
};

TEST_F(AudioSourceTest, StopsAfterClipLength) {
  ASSERT_TRUE(sys->silent());
  src->play();
  EXPECT_TRUE(src->is_playing());
  EXPECT_EQ(silent().voice_count(), 1u);
  run(0.5);
  EXPECT_TRUE(src->is_playing());
  EXPECT_NEAR(src->time(), 0.5, 1e-6);
  run(0.6);
  EXPECT_FALSE(src->is_playing());
  EXPECT_EQ(silent().voice_count(), 0u) << "the finished voice is let go";
}

TEST_F(AudioSourceTest, LoopKeepsPlayingUntilStopped) {
  src->loop = true;
  src->play();
  run(3.25);
  EXPECT_TRUE(src->is_playing());
  // Three full passes of the one-second clip leave 0.25 s of the fourth.
  EXPECT_NEAR(src->time(), 0.25, 1e-6);
  src->stop();
  EXPECT_FALSE(src->is_playing());
  EXPECT_EQ(silent().voice_count(), 0u);
}

TEST_F(AudioSourceTest, LoopTurnedOffFinishesThePass) {
  src->loop = true;
  src->play();
  run(1.5);
  // The source is now 0.5 s into its second pass. It reaches 0.75 s after the next run and would
  // be at 1.1 s after the last, past the end.
  src->loop = false;
  run(0.25);
  EXPECT_TRUE(src->is_playing());
  run(0.35);
  EXPECT_FALSE(src->is_playing());
}

TEST_F(AudioSourceTest, FollowsRealTimeWhateverTheTimeScale) {
  // A ring keeps ringing (and ends) while the game is frozen or sped up.
  engine.set_time_scale(0);
  src->play();
  run(1.1);
  EXPECT_FALSE(src->is_playing());
  engine.set_time_scale(2);
  src->play();
  run(0.6);
  // At double speed 0.6 s of real time is 1.2 s of game time, so a source that followed the game
  // clock would have ended by now.
  EXPECT_TRUE(src->is_playing());
}

TEST_F(AudioSourceTest, DisabledOrInactiveStops) {
  src->loop = true;
  src->play();
  src->set_enabled(false);
  EXPECT_FALSE(src->is_playing());
  EXPECT_EQ(silent().voice_count(), 0u);
  // Emptied so that the count below covers only the refused play.
  log.clear();
  src->play();  // refused while disabled
  EXPECT_FALSE(src->is_playing());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("disabled"), std::string::npos);

  src->set_enabled(true);  // play_on_awake: enabling plays again
  EXPECT_TRUE(src->is_playing());
  phone->set_active(false);
  EXPECT_FALSE(src->is_playing());
  // Without this, activating the object would start the clip again, as enabling the source did
  // above.
  src->play_on_awake = false;
  phone->set_active(true);
  EXPECT_FALSE(src->is_playing());
}

TEST_F(AudioSourceTest, PauseHoldsThePosition) {
  src->play();
  run(0.25);
  src->pause();
  EXPECT_FALSE(src->is_playing());
  // Unlike a stop, a pause keeps the voice in the back end.
  EXPECT_TRUE(silent().voice(src->voice())->paused);
  run(2);
  // Two seconds is twice the clip's length, yet the position has not moved. The remaining 0.75 s
  // then outlasts the 0.5 s run and ends within the next 0.3 s.
  EXPECT_NEAR(src->time(), 0.25, 1e-6);
  src->unpause();
  run(0.5);
  EXPECT_TRUE(src->is_playing());
  run(0.3);
  EXPECT_FALSE(src->is_playing());
}

TEST_F(AudioSourceTest, OneShotsLayerAndEnd) {
  src->play_one_shot("synth/coin");
  src->play_one_shot("synth/coin");
  EXPECT_FALSE(src->is_playing()) << "one-shots are not the source's clip";
  EXPECT_EQ(src->one_shots_playing(), 2u);
  EXPECT_EQ(silent().voice_count(), 2u);
  run(1.0);  // the coin is under half a second
  EXPECT_EQ(src->one_shots_playing(), 0u);
  EXPECT_EQ(silent().voice_count(), 0u);
  src->play_one_shot("synth/horn");
  // Stop also ends one-shots, although is_playing does not count them.
  src->stop();
  EXPECT_EQ(src->one_shots_playing(), 0u);
  EXPECT_EQ(silent().voice_count(), 0u);
}

TEST_F(AudioSourceTest, GroupVolumesScaleVoices) {
  src->volume = 0.5f;
  src->loop = true;
  src->play();
  auto* music = engine.create_object("Music")->add<AudioSource>();
  music->clip = "synth/engine_hum";
  music->music = true;
  music->loop = true;
  music->play();
  sys->set_effects_volume(0.5f);
  sys->set_music_volume(2.0f);  // clamped
  run(0.1);
  // The source's 0.5 times the effects group's 0.5 gives 0.25. The music source follows only its
  // own group, so the effects volume leaves it at full.
  EXPECT_FLOAT_EQ(silent().voice(src->voice())->volume, 0.25f);
  EXPECT_FLOAT_EQ(silent().voice(music->voice())->volume, 1.0f);
  EXPECT_FLOAT_EQ(sys->music_volume(), 1.0f);
}

TEST_F(AudioSourceTest, BadClipIsLoggedNotPlayed) {
  src->clip = "audio/none_such.wav";
  log.clear();
  src->play();
  EXPECT_FALSE(src->is_playing());
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("audio/none_such.wav"), std::string::npos) << log.back();
}

TEST_F(AudioSourceTest, OperationsByName) {
  // The lookup relies on SetUp having registered the audio components.
  const ClassInfo& cls = Registry::of<AudioSource>();
  for (const char* op : {"Play", "Stop", "Pause", "UnPause", "PlayOneShot"}) EXPECT_NE(cls.op(op), nullptr) << op;
  for (const char* f : {"clip", "play_on_awake", "loop", "volume", "music"}) EXPECT_NE(cls.field(f), nullptr) << f;
  cls.op("Play")->call(src, {});
  EXPECT_TRUE(src->is_playing());
  cls.op("PlayOneShot")->call(src, Arg{std::string("synth/door")});
  EXPECT_EQ(src->one_shots_playing(), 1u);
}

// With no system to supply a back end, the source must still keep its own time and finish: 60
// frames, one second, outlast the horn.
TEST_F(AudioSourceTest, SourcesWorkWithoutAnAudioSystem) {
  Engine bare;
  auto* s = bare.create_object("Horn")->add<AudioSource>();
  s->clip = "synth/horn";
  s->play();
  EXPECT_TRUE(s->is_playing());
  for (int i = 0; i < 60; ++i) bare.frame_seconds(1.0 / 60);
  EXPECT_FALSE(s->is_playing());
}

}  // namespace
}  // namespace zr
