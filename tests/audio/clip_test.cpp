/*
 * Builds sound files in memory, damages or extends them at known byte offsets, and checks what the
 * parsers report or which error they raise. Lengths have to follow from the bytes themselves,
 * whether a WAV comes from wav_of, the synth or a hand-built header, while the OGG cases read a
 * real asset. Later tests climb from the parsers to clip_from_bytes, then to path checking and to
 * ClipLibrary, which joins names, files and synth sounds. The byte offsets assume the encoder
 * writes a plain 44-byte header, so a change to that layout breaks many cases at once.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/clip.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/ogg.h"
#include "platform/audio/synth.h"
#include "platform/audio/wav.h"
#include "platform/scene/assets.h"

namespace zr::audio {
namespace {

// samples counts frames, not single values: 10 frames in stereo fill 20 int16 values. The constant
// 100 does not matter to the header tests.
std::vector<uint8_t> wav_of(size_t samples, int channels, int rate) {
  std::vector<int16_t> pcm(samples * static_cast<size_t>(channels), 100);
  return encode_wav_pcm16(pcm, channels, rate);
}

// Overwrites four bytes in little-endian order, as RIFF stores its sizes. There is no bounds
// check, so at + 3 must already lie inside b.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(Wav, LengthFromHeader) {
  WavInfo w = parse_wav(wav_of(33075, 2, 22050), "two.wav");
  EXPECT_EQ(w.channels, 2);
  EXPECT_EQ(w.sample_rate, 22050);
  EXPECT_EQ(w.bits_per_sample, 16);
  // Frames count once for both channels, so 33075 / 22050 gives 1.5 s; counting single values
  // would give 3 s.
  EXPECT_EQ(w.frames, 33075u);
  EXPECT_DOUBLE_EQ(w.seconds, 1.5);
}

TEST(Wav, SkipsOtherChunksWithPadding) {
  auto b = wav_of(4410, 1, 44100);
  // Insert an odd-sized LIST chunk (padded to even) between fmt and data.
  std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // Offset 36 is the end of the fmt chunk: 12 bytes of RIFF header, 8 of chunk header and 16 of
  // body. The LIST size says 3 but the chunk takes 4 bytes of body, so a reader that forgets the
  // padding looks for the data chunk one byte early.
  b.insert(b.begin() + 36, list.begin(), list.end());
  // The RIFF size leaves out its own tag and size field, hence the 8.
  put32(b, 4, static_cast<uint32_t>(b.size() - 8));
  EXPECT_DOUBLE_EQ(parse_wav(b, "list.wav").seconds, 0.1);
}

TEST(Wav, TruncatedDataCountsWhatIsThere) {
  auto b = wav_of(44100, 1, 44100);
  // Keeps the 44-byte header and 22050 samples of 2 bytes, half of what the data chunk declares.
  // The length must come from the bytes present.
  b.resize(44 + 22050 * 2);  // header still claims a second
  EXPECT_DOUBLE_EQ(parse_wav(b, "cut.wav").seconds, 0.5);
}

TEST(Wav, ExtensibleFloat) {
  // fmt chunk of 40 bytes: format 0xFFFE with the float sub-format.
  std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 40, 0, 0, 0};
  std::vector<uint8_t> fmt(40, 0);
  fmt[0] = 0xFE, fmt[1] = 0xFF, fmt[2] = 1;            // extensible, mono
  put32(fmt, 4, 8000);                                 // rate
  put32(fmt, 8, 32000);                                // bytes per second
  fmt[12] = 4, fmt[14] = 32, fmt[16] = 22, fmt[24] = 3;  // block 4, 32 bits, cb size, float
  b.insert(b.end(), fmt.begin(), fmt.end());
  std::vector<uint8_t> data = {'d', 'a', 't', 'a', 0, 0, 0, 0};
  // 8000 frames of 4 bytes for 2 seconds make 64000 bytes. The RIFF size at offset 4 stays 0, so
  // this case also needs parse_wav to accept that.
  put32(data, 4, 8000 * 4 * 2);
  b.insert(b.end(), data.begin(), data.end());
  b.resize(b.size() + 8000 * 4 * 2);
  WavInfo w = parse_wav(b, "float.wav");
  // The reported format is the one from the sub-format at byte 24 of the chunk, not the 0xFFFE
  // wrapper.
  EXPECT_EQ(w.format, 3);
  EXPECT_DOUBLE_EQ(w.seconds, 2.0);
}

// One broken file and the words its error must contain. The label becomes part of the test name,
// so it may hold only letters, digits and underscores; make is a plain function pointer, so its
// lambda cannot capture anything.
struct BadWav {
  const char* label;
  std::vector<uint8_t> (*make)();
  const char* expect;
};

class WavBad : public ::testing::TestWithParam<BadWav> {};

// The message must name the file as well as the problem, because a caller may show it without
// other context. An exception of another type is not caught here and fails the test.
TEST_P(WavBad, NamesFileAndProblem) {
  try {
    parse_wav(GetParam().make(), "sounds/bad.wav");
    FAIL() << GetParam().label;
  } catch (const ClipError& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("sounds/bad.wav"), std::string::npos) << m;
    EXPECT_NE(m.find(GetParam().expect), std::string::npos) << m;
  }
}

// The edits hit fixed header fields: format at 20, channels at 22, rate at 24 and block size at
// 32. Cutting to 36 bytes keeps a whole fmt chunk and drops the data; cutting to 24 leaves only 4
// bytes of the fmt body.
INSTANTIATE_TEST_SUITE_P(
    Cases, WavBad,
    ::testing::Values(
        BadWav{"Empty", [] { return std::vector<uint8_t>{}; }, "not a RIFF WAVE"},
        BadWav{"NotWave",
               [] {
                 auto b = wav_of(10, 1, 8000);
                 std::memcpy(b.data() + 8, "AVI ", 4);
                 return b;
               },
               "not a RIFF WAVE"},
        BadWav{"NoData", [] { auto b = wav_of(10, 1, 8000); b.resize(36); return b; }, "no data chunk"},
        BadWav{"ShortFmt", [] { auto b = wav_of(10, 1, 8000); b.resize(24); return b; }, "fmt chunk is too short"},
        BadWav{"Compressed", [] { auto b = wav_of(10, 1, 8000); b[20] = 2; return b; }, "not PCM or float"},
        BadWav{"ZeroChannels", [] { auto b = wav_of(10, 1, 8000); b[22] = 0; return b; }, "channel count"},
        BadWav{"ZeroRate", [] { auto b = wav_of(10, 1, 8000); put32(b, 24, 0); return b; }, "sample rate"},
        BadWav{"ZeroBlock", [] { auto b = wav_of(10, 1, 8000); b[32] = 0; b[33] = 0; return b; }, "block size"},
        BadWav{"HugeChunkBeforeData",
               [] {
                 auto b = wav_of(10, 1, 8000);
                 // The fmt body itself is intact, so the expected complaint is about the data
                 // chunk: skipping the claimed size lands far beyond the 64 bytes of the file.
                 put32(b, 16, 0x7FFFFFF0);  // fmt claims to run past the end
                 return b;
               },
               "no data chunk"}),
    [](const auto& info) { return std::string(info.param.label); });

// A file that cannot be opened gives an empty vector rather than an error, so callers assert on
// the size before parsing.
std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Ogg, VorbisLengthFromLastPage) {
  auto bytes = read_file(assets_dir().string() + "/audio/phone_ring.ogg");
  ASSERT_FALSE(bytes.empty());
  OggInfo o = parse_ogg(bytes, "phone_ring.ogg");
  EXPECT_FALSE(o.opus);
  EXPECT_EQ(o.channels, 1);
  EXPECT_EQ(o.sample_rate, 22050);
  // The tolerance is one sample at 22050 Hz.
  EXPECT_NEAR(o.seconds, 3.0, 1.0 / 22050);  // two bursts and the pause
}

TEST(Ogg, DamagedFilesAreErrors) {
  auto bytes = read_file(assets_dir().string() + "/audio/phone_ring.ogg");
  ASSERT_GT(bytes.size(), 200u);
  auto cut = bytes;
  // The length is read from the last page, so losing the tail has to be an error and not a shorter
  // clip. The size check above keeps this subtraction from wrapping.
  cut.resize(bytes.size() - 100);
  EXPECT_THROW(parse_ogg(cut, "cut.ogg"), ClipError);
  auto junk = bytes;
  // The first Ogg page header takes 27 bytes plus one segment entry, so the packet starts at 28
  // with its type byte and the six letters "vorbis".
  std::memcpy(junk.data() + 28, "XXXXXXX", 7);  // breaks the Vorbis identification header
  EXPECT_THROW(parse_ogg(junk, "junk.ogg"), ClipError);
  EXPECT_THROW(parse_ogg(std::vector<uint8_t>(40, 0), "zeros.ogg"), ClipError);
}

TEST(Clip, BytesPickTheFormat) {
  AudioClip w = clip_from_bytes(wav_of(8000, 1, 8000), "a.wav");
  EXPECT_EQ(w.format, ClipFormat::Wav);
  EXPECT_DOUBLE_EQ(w.length_seconds, 1.0);
  // The first argument is the path to open and the second the name the clip keeps, which the check
  // on o.name confirms.
  AudioClip o = load_clip_file(assets_dir().string() + "/audio/phone_ring.ogg", "audio/phone_ring.ogg");
  EXPECT_EQ(o.format, ClipFormat::OggVorbis);
  EXPECT_EQ(o.name, "audio/phone_ring.ogg");
  EXPECT_THROW(clip_from_bytes({'I', 'D', '3', 4, 0, 0}, "song.mp3"), ClipError);
}

TEST(Synth, EveryGameSoundIsAPlayableClip) {
  for (auto name : synth::names()) {
    AudioClip c = synth::make(name);
    EXPECT_GT(c.length_seconds, 0.01) << name;
    // The encoded WAV agrees with the stated length, and it is not silence.
    EXPECT_DOUBLE_EQ(parse_wav(c.data, c.name).seconds, c.length_seconds) << name;
    bool loud = false;
    // Starts after the 44-byte header and steps by one 16-bit sample. The i + 1 test keeps the
    // pair inside the data.
    for (size_t i = 44; i + 1 < c.data.size(); i += 2) {
      // The low byte comes first. The cast restores the sign: bytes 0x00 and 0xF0 join to 61440,
      // which becomes -4096.
      int16_t s = static_cast<int16_t>(c.data[i] | (c.data[i + 1] << 8));
      loud = loud || s > 3000 || s < -3000;
    }
    EXPECT_TRUE(loud) << name;
  }
  EXPECT_THROW(synth::make("kazoo"), ClipError);
}

TEST(Synth, ChirpSweepsItsPitch) {
  // Zero crossings in the first and last tenth: a rising chirp crosses more at the end.
  auto s = synth::chirp(200, 2000, 1.0f);
  // Counts sign changes between neighbours in a range. It starts at from + 1 because it looks one
  // sample back, so from = 0 stays in bounds.
  auto crossings = [&](size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
  };
  size_t tenth = s.size() / 10;
  // In a linear sweep the first tenth averages 290 Hz and the last 1910 Hz, a ratio of about 6.6,
  // so the factor 4 leaves room for rounding at the edges.
  EXPECT_GT(crossings(s.size() - tenth, s.size()), 4 * crossings(0, tenth));
}

struct PathCase {
  const char* name;
  bool ok;
};

class AssetPaths : public ::testing::TestWithParam<PathCase> {};

// An empty result means refusal and must come with a reason. An accepted name is joined to the
// root unchanged.
TEST_P(AssetPaths, StayInsideAssets) {
  std::string err;
  std::string p = resolve_asset("/root/assets", GetParam().name, &err);
  EXPECT_EQ(!p.empty(), GetParam().ok) << GetParam().name << " " << err;
  if (GetParam().ok) EXPECT_EQ(p, std::string("/root/assets/") + GetParam().name);
  else EXPECT_FALSE(err.empty());
}

// Two dots are refused only as a path step: "ring..wav" is an ordinary name. Backslashes, drive
// letters, absolute paths and doubled slashes are refused too.
INSTANTIATE_TEST_SUITE_P(Cases, AssetPaths,
                         ::testing::Values(PathCase{"audio/ring.ogg", true}, PathCase{"ring..wav", true},
                                           PathCase{"", false}, PathCase{"/etc/passwd", false},
                                           PathCase{"../secret.wav", false}, PathCase{"audio/../../x.wav", false},
                                           PathCase{"audio\\x.wav", false}, PathCase{"C:/x.wav", false},
                                           PathCase{"audio//x.wav", false}));

TEST(ClipLibrary, LoadsOnceAndRemembersFailures) {
  ClipLibrary lib;
  auto a = lib.get("audio/phone_ring.ogg");
  auto b = lib.get("audio/phone_ring.ogg");
  ASSERT_TRUE(a);
  // Compares the pointers, so the second get must hand out the same clip object, not an equal
  // copy.
  EXPECT_EQ(a, b);
  auto horn = lib.get("synth/horn");
  ASSERT_TRUE(horn);
  EXPECT_EQ(horn->name, "synth/horn");
  std::string err;
  EXPECT_FALSE(lib.get("audio/missing.wav", &err));
  EXPECT_NE(err.find("audio/missing.wav"), std::string::npos) << err;
  EXPECT_FALSE(lib.get("../outside.wav", &err));
  EXPECT_NE(err.find("leaves the assets folder"), std::string::npos) << err;
  // A clip the game adds under a failed name replaces the failure.
  lib.add(std::make_shared<const AudioClip>(clip_from_samples("audio/missing.wav", std::vector<int16_t>(800, 0), 8000)));
  ASSERT_TRUE(lib.get("audio/missing.wav"));
  // 800 samples at 8000 Hz make 0.1 s.
  EXPECT_DOUBLE_EQ(lib.get("audio/missing.wav")->length_seconds, 0.1);
}

}  // namespace
}  // namespace zr::audio
