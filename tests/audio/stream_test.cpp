// Music decoded while it plays: the Vorbis stream reads a chunk at a time and loops, the
// resampler plays any source at a pitch, and the SDL_mixer back end streams music voices
// instead of decoding them whole.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <numeric>
#include <thread>
#include <vector>

#include "platform/audio/backend.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/stream.h"

namespace zr::audio {
namespace {

// The library is static, so tests in one process share the loaded clips. A failed load is recorded
// but a null pointer still comes back, since ASSERT cannot be used in a function that returns a
// value; callers must assert on the result.
std::shared_ptr<const AudioClip> asset(const char* name) {
  static ClipLibrary lib;
  std::string err;
  auto c = lib.get(name, &err);
  EXPECT_TRUE(c) << err;
  return c;
}

TEST(VorbisStream, DecodesOnlyWhatIsRead) {
  auto clip = asset("audio/drive_theme.ogg");
  ASSERT_TRUE(clip);
  VorbisStream s(clip, true);
  // The number of chunks in the whole track, to show that the few decoded below are a small part
  // of it.
  const size_t whole = static_cast<size_t>(clip->length_seconds * s.sample_rate() / VorbisStream::kChunkFrames);
  ASSERT_GT(whole, 100u) << "a track is many chunks long";
  EXPECT_EQ(s.chunks_decoded(), 0u) << "opening decodes nothing";
  std::vector<int16_t> buf(static_cast<size_t>(VorbisStream::kChunkFrames) * 3 * s.channels());
  // read() takes and returns frames, while the buffer holds frames times channels.
  EXPECT_EQ(s.read(buf.data(), VorbisStream::kChunkFrames * 3), VorbisStream::kChunkFrames * 3);
  // Three chunks are the least that can fill the request. The upper bound leaves room for two
  // more.
  EXPECT_GE(s.chunks_decoded(), 3u);
  EXPECT_LE(s.chunks_decoded(), 5u) << "read past its first chunks, and no further";
  // The 0LL start makes the sum a long long; with a plain 0 many loud samples could overflow an
  // int.
  EXPECT_GT(std::accumulate(buf.begin(), buf.end(), 0LL, [](long long a, int16_t v) { return a + std::abs(v); }), 0)
      << "the music is not silence";
}

TEST(VorbisStream, LoopsBackToTheStartOrEnds) {
  auto clip = asset("audio/phone_ring.ogg");  // 3 s
  ASSERT_TRUE(clip);
  // Rounds the length to whole frames: 3 s at 22050 Hz are 66150. The rate is written in here and
  // confirmed by the assertion on sample_rate().
  const int total = static_cast<int>(clip->length_seconds * 22050 + 0.5);
  for (bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "looping" : "once");
    VorbisStream s(clip, loop);
    ASSERT_EQ(s.sample_rate(), 22050);
    std::vector<int16_t> buf(static_cast<size_t>(total + 1000) * s.channels());
    // Asks for 1000 frames more than the clip has. The looping stream must fill them from a second
    // pass, and the other must stop at total.
    int got = s.read(buf.data(), total + 1000);
    if (!loop) {
      EXPECT_EQ(got, total);
      EXPECT_EQ(s.read(buf.data(), 100), 0) << "a finished stream gives nothing more";
      EXPECT_EQ(s.loops(), 0);
      continue;
    }
    EXPECT_EQ(got, total + 1000);
    EXPECT_EQ(s.loops(), 1);
    // The pass after the loop starts with the same sound as the first.
    std::vector<int16_t> head(1000);
    // A new stream supplies the opening sound for comparison. The clip is mono, so total and 1000
    // serve both as frame counts and as positions in the buffers.
    VorbisStream fresh(clip, false);
    fresh.read(head.data(), 1000);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), buf.begin() + total)) << "the second pass begins at the start";
  }
}

TEST(Resampler, PitchSetsHowFastTheSourceIsRead) {
  // A ramp 0, 10, 20, ... makes the read position visible in the output.
  std::vector<int16_t> ramp(2000);
  // The last value is 19990, which still fits in an int16_t.
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i * 10);
  struct Case {
    float pitch;
    int out_channels;
  };
  for (Case c : {Case{1, 1}, Case{2, 2}, Case{0.5f, 2}}) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", " << c.out_channels << " channels");
    // Source and output share the rate 22050, so the pitch alone decides how fast the ramp is
    // read. At pitch 2 the 400 output frames use about 800 of its 2000 frames, so it does not run
    // out.
    Resampler r(std::make_unique<PcmSource>(ramp.data(), ramp.size(), 1, 22050, false), 22050, c.out_channels);
    r.set_pitch(c.pitch);
    std::vector<int16_t> out(400 * static_cast<size_t>(c.out_channels));
    r.render(out.data(), 400);
    for (int i : {0, 100, 399}) {
      const int16_t v = out[static_cast<size_t>(i * c.out_channels)];
      // At pitch 2 output frame 100 falls on source frame 200, whose value is 2000; at pitch 0.5
      // it is 500. The tolerance of 10 is one source frame.
      EXPECT_NEAR(v, i * 10 * c.pitch, 10) << "frame " << i;
      if (c.out_channels == 2) {
        EXPECT_EQ(out[static_cast<size_t>(i * 2 + 1)], v) << "mono goes to both sides";
      }
    }
  }
}

TEST(Resampler, AFinishedSourceGivesSilence) {
  std::vector<int16_t> pcm(100, 5000);
  Resampler r(std::make_unique<PcmSource>(pcm.data(), pcm.size(), 1, 11025, false), 22050, 1);
  // Filled with 1 so that the 0 at the end must have been written by render() and is not left
  // over.
  std::vector<int16_t> out(400, 1);
  r.render(out.data(), 400);  // 100 frames at half the rate: about 200 frames of sound
  EXPECT_TRUE(r.finished());
  // Frame 150 lies within the roughly 200 frames of sound, and 399 well after them.
  EXPECT_EQ(out[150], 5000);
  EXPECT_EQ(out[399], 0);
}

TEST(StreamedMusic, TheMixerStreamsMusicAndDecodesEffectsWhole) {
  // The final 0 keeps a driver already set in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string err;
  auto backend = open_mixer_backend(&err);
  ASSERT_TRUE(backend) << err;
  auto music = asset("audio/drive_theme.ogg");
  auto effect = asset("audio/engine_loop.ogg");
  ASSERT_TRUE(music && effect);
  // The last flag asks for streaming. It is set for the music and not for the effect, and the
  // stream statistics below show the difference.
  VoiceId m = backend->play(music, VoiceParams{1, true, 1, true});
  VoiceId e = backend->play(effect, VoiceParams{1, true, 1.5f, false});
  ASSERT_NE(m, 0u);
  ASSERT_NE(e, 0u);
  // The device may already be pulling sound, so the count need not be 0. The bound of 40 is far
  // below the more than 100 chunks of this track.
  EXPECT_LT(backend->stream_stats(m).chunks_decoded, 40u) << "starting a track does not decode it whole";
  // The device pulls in real time: wait (up to 5 s) until the track is past its first chunk.
  for (int i = 0; i < 500 && backend->stream_stats(m).chunks_decoded < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GE(backend->stream_stats(m).chunks_decoded, 2u) << "the track plays on past its first chunk";
  EXPECT_EQ(backend->stream_stats(e).chunks_decoded, 0u) << "effects are not streamed";
  backend->set_pitch(e, 2);
  backend->stop(m);
  // Asking about a stopped voice must give zeros and not fail.
  EXPECT_EQ(backend->stream_stats(m).frames_read, 0) << "a stopped voice is gone";
  // The effect is the one left, still playing after its pitch change and the stop of the music.
  EXPECT_EQ(backend->voice_count(), 1u);
}

TEST(VorbisComment, ReadsTheClipsTags) {
  auto voice = asset("audio/call1_voice.ogg");
  ASSERT_TRUE(voice);
  // A missing tag reads as an empty string, so text here shows that the tag was found.
  EXPECT_FALSE(vorbis_comment(*voice, "LINE1").empty());
  EXPECT_EQ(vorbis_comment(*voice, "NO_SUCH_TAG"), "");
}

}  // namespace
}  // namespace zr::audio
