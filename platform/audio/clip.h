#pragma once
// Audio clips: a sound's encoded bytes (WAV or OGG, as SDL_mixer decodes them) and its
// length, known without an audio device.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace zr::audio {

// A clip that cannot be used; the message names the file and the problem.
class ClipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class ClipFormat { Wav, OggVorbis, OggOpus };

struct AudioClip {
  std::string name;  // asset path, or "synth/<name>" for the game's own sounds
  ClipFormat format = ClipFormat::Wav;
  int sample_rate = 0;
  int channels = 0;
  double length_seconds = 0;
  std::vector<uint8_t> data;  // the whole encoded file
};

// Reads a WAV or OGG file; `name` is kept as the clip's name.
AudioClip load_clip_file(const std::string& path, const std::string& name);
// The same from bytes in memory; `source` names it in errors.
AudioClip clip_from_bytes(std::vector<uint8_t> bytes, const std::string& source);

// Mono 16-bit samples to a WAV clip.
AudioClip clip_from_samples(const std::string& name, std::span<const int16_t> samples, int sample_rate);

}  // namespace zr::audio
