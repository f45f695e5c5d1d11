#pragma once
// Ogg streams (Vorbis or Opus): the length comes from the last page's granule position,
// so it is known without decoding or an audio device.
#include <cstdint>
#include <span>
#include <string>

namespace zr::audio {

struct OggInfo {
  bool opus = false;
  int channels = 0;
  int sample_rate = 0;  // of the decoded stream (Opus always decodes at 48000)
  double seconds = 0;
};

// Throws ClipError naming `source` for a file that is not a Vorbis or Opus stream.
OggInfo parse_ogg(std::span<const uint8_t> bytes, const std::string& source);

}  // namespace zr::audio
