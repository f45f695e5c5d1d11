/*
 * Builds an AudioClip by recognising the container from its first four bytes, taking rate,
 * channels and length from the matching parser, and keeping the encoded bytes whole. Files go
 * through the same in-memory path, while raw samples are encoded as WAV and described from the
 * arguments.
 */
#include "platform/audio/clip.h"
#include "platform/core/file_read.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/audio/ogg.h"
#include "platform/audio/wav.h"

namespace zr::audio {

AudioClip clip_from_bytes(std::vector<uint8_t> bytes, const std::string& source) {
  AudioClip c;
  c.name = source;
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
    WavInfo w = parse_wav(bytes, source);
    c.format = ClipFormat::Wav;
    c.sample_rate = w.sample_rate;
    c.channels = w.channels;
    c.length_seconds = w.seconds;
  } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
    OggInfo o = parse_ogg(bytes, source);
    c.format = o.opus ? ClipFormat::OggOpus : ClipFormat::OggVorbis;
    c.sample_rate = o.sample_rate;
    c.channels = o.channels;
    c.length_seconds = o.seconds;
  } else {
    throw ClipError("audio clip " + source + ": neither a WAV nor an OGG file");
  }
  // Moved only now, because both parsers read this buffer.
  c.data = std::move(bytes);
  return c;
}

AudioClip load_clip_file(const std::string& path, const std::string& name) {
  std::string why;
  const auto text = read_content_file(path, &why);
  if (!text) throw ClipError("audio clip " + path + ": " + why);
  std::vector<uint8_t> bytes(text->begin(), text->end());
  // The path is the source here so that errors name the file; the caller's name replaces it after
  // parsing.
  AudioClip c = clip_from_bytes(std::move(bytes), path);
  c.name = name;
  return c;
}

AudioClip clip_from_samples(const std::string& name, std::span<const int16_t> samples, int sample_rate) {
  AudioClip c;
  c.name = name;
  c.format = ClipFormat::Wav;
  c.sample_rate = sample_rate;
  c.channels = 1;
  // With one channel a sample is a frame: 11025 samples at 22050 last 0.5 seconds.
  c.length_seconds = static_cast<double>(samples.size()) / sample_rate;
  c.data = encode_wav_pcm16(samples, 1, sample_rate);
  return c;
}

}  // namespace zr::audio
