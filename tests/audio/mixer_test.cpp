// The SDL_mixer back end on SDL's dummy driver: it opens without speakers, decodes our
// WAV and OGG clips to the lengths the headers state, and tracks its channels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "platform/audio/backend.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/synth.h"

namespace zr::audio {
namespace {

bool mixer_library_mapped() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find("libSDL2_mixer") != std::string::npos) return true;
  return false;
}

// SDL_mixer and its decoders are loaded with the device: a run without sound never maps them.
// Each test runs in a process of its own (as ctest runs them), so nothing opened it before.
TEST(MixerLibrary, IsLoadedWhenTheDeviceOpensAndNotBefore) {
  ASSERT_FALSE(mixer_library_mapped());
  ClipLibrary lib;
  std::string err;
  ASSERT_TRUE(lib.get("audio/phone_ring.ogg", &err)) << err;  // reading clips needs no mixer
  EXPECT_FALSE(mixer_library_mapped());
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto backend = open_mixer_backend(&err);
  ASSERT_TRUE(backend) << err;
  EXPECT_TRUE(mixer_library_mapped());
}

class MixerBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string err;
    backend = open_mixer_backend(&err);
    ASSERT_TRUE(backend) << "the dummy driver should always open: " << err;
  }
  std::unique_ptr<AudioBackend> backend;
};

TEST_F(MixerBackendTest, DecodesToTheHeaderLength) {
  ClipLibrary lib;
  for (const char* name : {"synth/ringtone", "audio/phone_ring.ogg"}) {
    std::string err;
    auto clip = lib.get(name, &err);
    ASSERT_TRUE(clip) << err;
    double decoded = mixer_decoded_seconds(*clip, &err);
    ASSERT_GE(decoded, 0) << name << ": SDL_mixer could not decode it (no decoder for this format?): " << err;
    EXPECT_NEAR(decoded, clip->length_seconds, 0.03) << name;
  }
}

TEST_F(MixerBackendTest, VoicesStartAndStop) {
  EXPECT_FALSE(backend->silent());
  auto clip = std::make_shared<const AudioClip>(synth::make("engine_hum"));
  VoiceId a = backend->play(clip, 0.5f, true);
  VoiceId b = backend->play(clip, 1.0f, false);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_EQ(backend->voice_count(), 2u);
  backend->stop(a);
  EXPECT_EQ(backend->voice_count(), 1u);
  backend->stop(a);  // twice is harmless
  backend->stop(b);
  EXPECT_EQ(backend->voice_count(), 0u);
  EXPECT_EQ(backend->play(nullptr, 1, false), 0u);
}

}  // namespace
}  // namespace zr::audio
