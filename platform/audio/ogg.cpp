/*
 * Walks the pages of an in-memory Ogg file from front to back, checking that a page lies wholly
 * inside the buffer before reading its body. The first page settles the codec, the rate and the
 * serial number of the stream. Later pages with that serial supply granule positions, and the last
 * of these gives the length. Every failure leaves as a ClipError, so a returned OggInfo is
 * complete.
 */
#include "platform/audio/ogg.h"

#include <cstring>

#include "platform/audio/clip.h"

namespace zr::audio {

namespace {
// The top byte is widened to unsigned before its shift, as a value of 128 or more would reach the
// sign bit of an int.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint64_t le64(const uint8_t* p) { return le32(p) | (static_cast<uint64_t>(le32(p + 4)) << 32); }
}  // namespace

OggInfo parse_ogg(std::span<const uint8_t> b, const std::string& source) {
  auto fail = [&](const std::string& what) -> void { throw ClipError("audio clip " + source + ": " + what); };
  OggInfo info;
  size_t pos = 0;
  bool first = true;
  uint32_t serial = 0;
  int pre_skip = 0;
  uint64_t last_granule = 0;
  bool have_granule = false;
  while (pos < b.size()) {
    if (b.size() - pos < 27 || std::memcmp(b.data() + pos, "OggS", 4) != 0) {
      if (first) fail("not an Ogg stream");
      fail("damaged Ogg page at byte " + std::to_string(pos));
    }
    const uint8_t* h = b.data() + pos;
    uint64_t granule = le64(h + 6);
    uint32_t page_serial = le32(h + 14);
    size_t nsegs = h[26];
    // Sizes are compared with the bytes left after pos, which cannot wrap as a sum near the end
    // could.
    if (b.size() - pos < 27 + nsegs) fail("truncated Ogg page at byte " + std::to_string(pos));
    size_t body_size = 0;
    for (size_t i = 0; i < nsegs; ++i) body_size += h[27 + i];
    size_t body = pos + 27 + nsegs;
    if (b.size() - body < body_size) fail("truncated Ogg page at byte " + std::to_string(pos));
    const uint8_t* p = b.data() + body;
    if (first) {
      serial = page_serial;
      if (body_size >= 16 && p[0] == 1 && std::memcmp(p + 1, "vorbis", 6) == 0) {
        info.channels = p[11];
        info.sample_rate = static_cast<int>(le32(p + 12));
      } else if (body_size >= 19 && std::memcmp(p, "OpusHead", 8) == 0) {
        info.opus = true;
        info.channels = p[9];
        pre_skip = p[10] | (p[11] << 8);
        info.sample_rate = 48000;
      } else {
        fail("the Ogg stream is neither Vorbis nor Opus");
      }
      if (info.channels < 1 || info.sample_rate < 1000) fail("bad stream header");
      first = false;
    } else if (page_serial == serial && granule != ~uint64_t{0}) {
      // A granule of all ones means that no packet ends on the page, so it carries no position and
      // must not replace the last real one.
      last_granule = granule;
      have_granule = true;
    }
    pos = body + body_size;
  }
  if (first) fail("empty file");
  if (!have_granule) fail("no audio pages");
  // Opus counts its pre-skip in the granule: 96312 with a pre-skip of 312 leaves 96000 samples, or
  // 2 s at 48000. A granule at or below the pre-skip gives 0 instead of wrapping.
  uint64_t samples = last_granule > static_cast<uint64_t>(pre_skip) ? last_granule - pre_skip : 0;
  info.seconds = static_cast<double>(samples) / info.sample_rate;
  return info;
}

}  // namespace zr::audio
