/*
 * Reads the header of a RIFF WAVE clip into a WavInfo and builds 16-bit PCM WAV files in memory.
 * parse_wav walks the chunks, taking the format from fmt and the length from data, then checks the
 * values once the walk is over; it decodes no samples. Multi-byte fields are handled byte by byte
 * as little-endian, whatever the host's byte order.
 */
#include "platform/audio/wav.h"

#include <cstring>

#include "platform/audio/clip.h"

namespace zr::audio {

namespace {
// The top byte is widened to unsigned first, because a promoted int shifted by 24 could run into
// the sign bit.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void put32(std::vector<uint8_t>& o, uint32_t v) {
  for (int i = 0; i < 4; ++i) o.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& o, uint16_t v) {
  o.push_back(static_cast<uint8_t>(v));
  o.push_back(static_cast<uint8_t>(v >> 8));
}
}  // namespace

WavInfo parse_wav(std::span<const uint8_t> b, const std::string& source) {
  auto fail = [&](const std::string& what) -> void { throw ClipError("audio clip " + source + ": " + what); };
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    fail("not a RIFF WAVE file");
  WavInfo info;
  bool have_fmt = false;
  bool have_data = false;
  uint64_t data_size = 0;
  size_t pos = 12;
  // Room for a full 8-byte chunk header also keeps avail from wrapping below zero.
  while (pos + 8 <= b.size()) {
    const uint8_t* h = b.data() + pos;
    uint32_t size = le32(h + 4);
    size_t body = pos + 8;
    size_t avail = b.size() - body;
    if (std::memcmp(h, "fmt ", 4) == 0) {
      if (size < 16 || avail < 16) fail("fmt chunk is too short");
      const uint8_t* f = b.data() + body;
      info.format = le16(f);
      info.channels = le16(f + 2);
      info.sample_rate = static_cast<int>(le32(f + 4));
      info.block_align = le16(f + 12);
      info.bits_per_sample = le16(f + 14);
      if (info.format == 0xFFFE) {  // extensible: the real format is in the sub-format GUID
        if (size < 40 || avail < 40) fail("extensible fmt chunk is too short");
        info.format = le16(f + 24);
      }
      have_fmt = true;
    } else if (std::memcmp(h, "data", 4) == 0) {
      // A truncated file (or a streaming writer's 0xFFFFFFFF) holds what is actually there.
      data_size = size > avail ? avail : size;
      have_data = true;
      // The walk ends here, so fmt has to come before data to be seen.
      break;
    }
    // A 5-byte chunk at 12 puts the next header at 12 + 8 + 5 + 1 = 26.
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!have_fmt) fail("no fmt chunk");
  if (!have_data) fail("no data chunk");
  if (info.format != 1 && info.format != 3) fail("sample format " + std::to_string(info.format) + " is not PCM or float");
  if (info.channels < 1 || info.channels > 8) fail("channel count " + std::to_string(info.channels) + " is not supported");
  if (info.sample_rate < 1000 || info.sample_rate > 384000) fail("sample rate " + std::to_string(info.sample_rate) + " is out of range");
  if (info.block_align < 1) fail("block size is 0");
  // Division drops a trailing partial frame: 44103 bytes at 4 per frame give 11025 frames, 0.5 s
  // at 22050 Hz.
  info.frames = data_size / static_cast<uint64_t>(info.block_align);
  info.seconds = static_cast<double>(info.frames) / info.sample_rate;
  return info;
}

std::vector<uint8_t> encode_wav_pcm16(std::span<const int16_t> samples, int channels, int sample_rate) {
  std::vector<uint8_t> o;
  uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
  o.reserve(44 + data_bytes);
  o.insert(o.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size excludes its own 8 bytes: 100 samples give 200 data bytes, size 236, 244 bytes
  // in all.
  put32(o, 36 + data_bytes);
  o.insert(o.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(o, 16);
  put16(o, 1);
  put16(o, static_cast<uint16_t>(channels));
  put32(o, static_cast<uint32_t>(sample_rate));
  put32(o, static_cast<uint32_t>(sample_rate * channels * 2));
  put16(o, static_cast<uint16_t>(channels * 2));
  put16(o, 16);
  o.insert(o.end(), {'d', 'a', 't', 'a'});
  put32(o, data_bytes);
  for (int16_t s : samples) put16(o, static_cast<uint16_t>(s));
  return o;
}

}  // namespace zr::audio
