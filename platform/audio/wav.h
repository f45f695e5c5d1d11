#pragma once
// RIFF WAVE headers: enough to know a clip's format and length, and to write our own.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zr::audio {

struct WavInfo {
  int format = 0;  // 1 PCM, 3 float (from the extensible header's sub-format too)
  int channels = 0;
  int sample_rate = 0;
  int bits_per_sample = 0;
  int block_align = 0;
  uint64_t frames = 0;
  double seconds = 0;
};

// Throws ClipError naming `source` when the bytes are not a WAV we can play.
WavInfo parse_wav(std::span<const uint8_t> bytes, const std::string& source);

std::vector<uint8_t> encode_wav_pcm16(std::span<const int16_t> samples, int channels, int sample_rate);

}  // namespace zr::audio
