/*
 * Turns a Recording into bytes and back, and moves those bytes to and from disk. encode builds the
 * body first, then puts a prelude with its length and checksum ahead of it; decode checks the
 * prelude and reads the body in the order it was written. Fields carry no tags, so the writing and
 * reading code must change together. The first bad value keeps decode from handing out a
 * Recording, and its reason travels up through ReadResult. The checksum comes from the Hasher at
 * the end.
 */
#include "platform/replay/recording.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/replay/recording_codec.h"

namespace zr::replay {

namespace {

using codec::kMark;
using codec::kPrelude;
using codec::Reader;
using codec::Writer;

uint64_t checksum(const uint8_t* data, size_t n) {
  Hasher h;
  h.bytes(data, n);
  return h.value();
}

// The order and width of these writes are the format. A field added, dropped or moved here needs
// the same change in read_header and a new kFormatVersion, or older files are misread.
void write_header(Writer& w, const Header& h) {
  w.text(h.build.version);
  w.text(h.build.platform);
  w.text(h.build.compiler);
  w.fixed64(h.build.assets_hash);
  w.text(h.scene);
  w.svar(h.mode);
  w.svar(h.level);
  w.var(h.keys.size());
  for (const SavedKey& k : h.keys) {
    w.text(k.key);
    w.svar(k.value);
  }
  w.var(h.values.size());
  for (const NamedValue& v : h.values) {
    w.text(v.name);
    w.f32(v.value);
  }
  w.svar(h.viewport_width);
  w.svar(h.viewport_height);
  w.f32(h.pixels_per_mm);
  w.var(h.kept.size());
  for (const KeptObject& k : h.kept) {
    w.text(k.name);
    w.u8(k.active ? 1 : 0);
  }
  w.svar(h.clock.real);
  w.svar(h.clock.scaled);
  w.svar(h.clock.fixed);
  w.svar(h.clock.accumulator);
  w.f32(h.clock.time_scale);
  w.u8(h.clock.held ? 1 : 0);
}

// Does not test for failure between fields: after the first bad one the Reader returns zeros and
// empty texts, later counts become 0, and decode discards the header.
void read_header(Reader& r, Header& h) {
  h.build.version = r.text("the version");
  h.build.platform = r.text("the platform");
  h.build.compiler = r.text("the compiler");
  h.build.assets_hash = r.fixed64();
  h.scene = r.text("the scene name");
  h.mode = r.i32("the mode");
  h.level = r.i32("the level");
  // The second argument of count is the fewest bytes one item can take: here 1 for an empty text's
  // length and 1 for a small number. Too high a figure would refuse good files.
  h.keys.resize(r.count(kMaxKeys, 2, "settings keys"));
  for (SavedKey& k : h.keys) {
    k.key = r.text("a key name");
    k.value = r.i32("a key's value");
  }
  h.values.resize(r.count(kMaxKeys, 5, "values"));
  for (NamedValue& v : h.values) {
    v.name = r.text("a value's name");
    v.value = r.f32();
  }
  h.viewport_width = r.i32("the viewport width");
  h.viewport_height = r.i32("the viewport height");
  h.pixels_per_mm = r.f32();
  h.kept.resize(r.count(kMaxKept, 2, "kept objects"));
  for (KeptObject& k : h.kept) {
    k.name = r.text("a kept object's name");
    k.active = r.u8() != 0;
  }
  h.clock.real = r.svar();
  h.clock.scaled = r.svar();
  h.clock.fixed = r.svar();
  h.clock.accumulator = r.svar();
  h.clock.time_scale = r.f32();
  h.clock.held = r.u8() != 0;
}

// Kind 0 and kinds above tilt are refused. A kind added after tilt must move the upper bound, and
// must stay below 64 to fit the six bits encode gives it.
bool valid_kind(uint8_t k) { return k >= uint8_t(InputKind::press) && k <= uint8_t(InputKind::tilt); }
// This and has_value decide which fields follow an input's flag byte. encode and read_inputs both
// ask them, so changing an answer changes the format.
bool names_control(InputKind k) { return k == InputKind::press || k == InputKind::release || k == InputKind::slider; }
bool has_value(InputKind k) { return k == InputKind::slider || k == InputKind::tilt; }

}  // namespace

std::string BuildIdentity::describe() const {
  char hash[20];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(assets_hash));
  return "zorvo " + version + " " + platform + " " + compiler + " assets " + hash;
}

// The body gets a Writer of its own because its length and checksum stand before it in the file
// and are known only once it is complete.
std::vector<uint8_t> encode(const Recording& rec) {
  Writer body;
  write_header(body, rec.header);
  body.var(rec.controls.size());
  for (const std::string& c : rec.controls) body.text(c);
  body.var(rec.frame_nanos.size());
  int64_t previous = 0;
  for (int64_t n : rec.frame_nanos) {  // steady frame rates make small differences
    // Frames of 16666667, 16666667 and 16666666 ns are stored as 16666667, 0 and -1, the last two
    // in one byte each.
    body.svar(n - previous);
    previous = n;
  }
  body.var(rec.inputs.size());
  uint32_t last_frame = 0;
  for (const Input& in : rec.inputs) {
    // Stored as a step from the previous input, so inputs must be in ascending frame order. Going
    // from frame 5 back to 3 would wrap to 4294967294, which read_inputs refuses.
    body.var(in.frame - last_frame);
    last_frame = in.frame;
    // Kind in the low six bits, in_frame in bit 6, click in bit 7: a release (2) inside a frame
    // with a click gives 0xC2.
    body.u8(static_cast<uint8_t>(uint8_t(in.kind) | (in.in_frame ? 0x40 : 0) | (in.click ? 0x80 : 0)));
    if (names_control(in.kind)) {
      body.var(in.control);
      body.svar(in.pointer);
    }
    if (has_value(in.kind)) body.f32(in.value);
  }
  body.var(rec.hashes.size());
  uint32_t last_hash_frame = 0;
  for (const HashMark& m : rec.hashes) {
    body.var(m.second);
    // Marks too must be in ascending frame order; the second above is stored whole.
    body.var(m.frame - last_hash_frame);
    last_hash_frame = m.frame;
    body.fixed64(m.hash);
  }
  body.var(rec.track.size());
  for (const TrackPoint& t : rec.track) {
    body.f32(t.time);
    for (float f : t.position) body.f32(f);
    for (float f : t.rotation) body.f32(f);
  }
  body.u8(static_cast<uint8_t>(rec.outcome));
  body.fixed64(rec.final_hash);
  body.f64(rec.run_seconds);
  body.text(rec.not_replayable);

  Writer file;
  file.out.assign(kMark, kMark + sizeof kMark);
  const uint32_t version = kFormatVersion;
  for (int i = 0; i < 4; ++i) file.u8(static_cast<uint8_t>(version >> (8 * i)));
  file.fixed64(body.out.size());
  file.fixed64(checksum(body.out.data(), body.out.size()));
  file.out.insert(file.out.end(), body.out.begin(), body.out.end());
  return file.out;
}

namespace {

// The mark, the version, the body's length and its checksum; the body when they hold, else
// nullptr and why.
const uint8_t* check_prelude(const uint8_t* data, size_t size, uint64_t* body_length, std::string* error) {
  if (size < sizeof kMark || std::memcmp(data, kMark, sizeof kMark) != 0) {
    *error = "not a recording of a run (it does not start with the recording mark)";
    return nullptr;
  }
  // Once this has passed, size - kPrelude below cannot wrap.
  if (size < kPrelude) {
    *error = "recording cut short: " + std::to_string(size) + " bytes, not even its header";
    return nullptr;
  }
  uint32_t version = 0;
  for (int i = 0; i < 4; ++i) version |= uint32_t(data[sizeof kMark + i]) << (8 * i);
  // Tested before length and checksum, so a file of another format version is reported as that and
  // not as damaged.
  if (version != kFormatVersion) {
    *error = "recording format version " + std::to_string(version) + "; this build reads version " +
             std::to_string(kFormatVersion);
    return nullptr;
  }
  Reader prelude(data + sizeof kMark + 4, 16);
  const uint64_t length = prelude.fixed64();
  const uint64_t sum = prelude.fixed64();
  // Bounds length before the message below adds kPrelude to it, where a huge value would wrap.
  if (length > kMaxFileBytes) {
    *error = "recording claims a body of " + std::to_string(length) + " bytes, more than any run makes";
    return nullptr;
  }
  // The body must fill the rest exactly. With size 128 that is 100 bytes: a length of 101 is cut
  // short, 99 leaves one stray byte.
  if (length > size - kPrelude) {
    *error = "recording cut short: " + std::to_string(size) + " bytes of " + std::to_string(length + kPrelude);
    return nullptr;
  }
  if (length < size - kPrelude) {
    *error = "recording has " + std::to_string(size - kPrelude - length) + " stray bytes after its end";
    return nullptr;
  }
  const uint8_t* body = data + kPrelude;
  if (checksum(body, length) != sum) {
    *error = "recording damaged: its checksum does not match";
    return nullptr;
  }
  *body_length = length;
  return body;
}

// Undoes encode's differences with a running sum. Must run before read_inputs and read_hashes,
// which check their frames against the count found here.
void read_frames(Reader& r, Recording& rec) {
  rec.frame_nanos.resize(r.count(kMaxFrames, 1, "frames"));
  int64_t previous = 0;
  for (int64_t& n : rec.frame_nanos) {
    const int64_t d = r.svar();
    if (__builtin_add_overflow(previous, d, &n) || n < 0) {
      r.fail("recording damaged: a frame of negative or endless length");
      break;
    }
    previous = n;
  }
}

void read_inputs(Reader& r, Recording& rec) {
  const uint32_t frames = static_cast<uint32_t>(rec.frame_nanos.size());
  rec.inputs.resize(r.count(kMaxInputs, 2, "inputs"));
  uint32_t frame = 0;
  for (Input& in : rec.inputs) {
    const uint64_t step = r.var();
    // Testing step alone first keeps the 64-bit sum from wrapping. A frame equal to the count
    // passes: with 100 frames, 100 is accepted and 101 is not.
    if (step > frames || frame + step > frames) {
      r.fail("recording damaged: an input after the last frame");
      break;
    }
    frame += static_cast<uint32_t>(step);
    in.frame = frame;
    const uint8_t flags = r.u8();
    if (!r.ok()) break;
    if (!valid_kind(flags & 0x3f)) {
      r.fail("recording damaged: an input of unknown kind " + std::to_string(flags & 0x3f));
      break;
    }
    in.kind = static_cast<InputKind>(flags & 0x3f);
    in.in_frame = (flags & 0x40) != 0;
    in.click = (flags & 0x80) != 0;
    if (names_control(in.kind)) {
      in.control = r.u32(kMaxControls, "a control number");
      // u32 holds the number to the format's limit; this holds it to the controls this recording
      // has, so Replayer::apply can index the list of a decoded recording directly.
      if (r.ok() && in.control >= rec.controls.size()) {
        r.fail("recording damaged: an input names control " + std::to_string(in.control) + " of " +
               std::to_string(rec.controls.size()));
        break;
      }
      in.pointer = r.i32("a pointer number");
    }
    if (has_value(in.kind)) in.value = r.f32();
    if (!r.ok()) break;
  }
}

void read_hashes(Reader& r, Recording& rec) {
  const uint32_t frames = static_cast<uint32_t>(rec.frame_nanos.size());
  rec.hashes.resize(r.count(kMaxFrames, 10, "state hashes"));
  uint32_t hash_frame = 0;
  for (HashMark& m : rec.hashes) {
    m.second = r.u32(kMaxFrames, "a second");
    const uint64_t step = r.var();
    if (step > frames || hash_frame + step > frames) {
      r.fail("recording damaged: a state hash after the last frame");
      break;
    }
    // Steps are unsigned, so the frames cannot go backwards; the replayer's forward walk through
    // the marks relies on that.
    hash_frame += static_cast<uint32_t>(step);
    m.frame = hash_frame;
    m.hash = r.fixed64();
    if (!r.ok()) break;
  }
}

// The vehicle's track and how the run ended.
void read_ending(Reader& r, Recording& rec) {
  // Eight floats of four bytes: 32 is the exact size of a point, not just its minimum.
  rec.track.resize(r.count(kMaxFrames, 32, "track points"));
  for (TrackPoint& t : rec.track) {
    t.time = r.f32();
    for (float& f : t.position) f = r.f32();
    for (float& f : t.rotation) f = r.f32();
  }
  const uint8_t outcome = r.u8();
  if (outcome > uint8_t(Outcome::left)) r.fail("recording damaged: unknown outcome " + std::to_string(outcome));
  rec.outcome = static_cast<Outcome>(outcome);
  rec.final_hash = r.fixed64();
  rec.run_seconds = r.f64();
  rec.not_replayable = r.text("the reason it cannot be replayed");
}

}  // namespace

// Gives either a recording or an error, never both. Controls and frames must be read before the
// inputs, which are checked against both.
ReadResult decode(const uint8_t* data, size_t size) {
  ReadResult result;
  uint64_t length = 0;
  const uint8_t* body = check_prelude(data, size, &length, &result.error);
  if (!body) return result;
  Reader r(body, length);
  Recording rec;
  read_header(r, rec.header);
  rec.controls.resize(r.count(kMaxControls, 1, "controls"));
  for (std::string& c : rec.controls) c = r.text("a control's path");
  read_frames(r, rec);
  read_inputs(r, rec);
  read_hashes(r, rec);
  read_ending(r, rec);
  // Catches a body whose checksum holds but whose fields end before its bytes do.
  if (r.ok() && r.left() != 0) r.fail("recording damaged: " + std::to_string(r.left()) + " unread bytes at its end");
  if (!r.ok()) {
    result.error = r.error();
    return result;
  }
  result.recording = std::move(rec);
  return result;
}

ReadResult read_file(const std::string& path) {
  ReadResult result;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    result.error = path + ": cannot read (" + ec.message() + ")";
    return result;
  }
  // Refuses on size alone, before the file is read into memory. The limit is the largest file
  // check_prelude could accept.
  if (size > kMaxFileBytes + kPrelude) {
    result.error = path + ": " + std::to_string(size) + " bytes is too large for a recording";
    return result;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  // A failed open sets failbit without eofbit and is caught here. If fewer bytes arrive than the
  // prelude claims, decode reports it.
  if (!in.good() && !in.eof()) {
    result.error = path + ": cannot read";
    return result;
  }
  result = decode(bytes);
  if (!result.error.empty()) result.error = path + ": " + result.error;
  return result;
}

bool write_file(const std::string& path, const Recording& r, std::string* error) {
  const std::vector<uint8_t> bytes = encode(r);
  // Written beside and renamed over, so a crash never leaves half a recording.
  const std::string temp = path + ".part";
  std::error_code ec;
  // The result is not tested: a bare file name has an empty parent, where an error means nothing,
  // and a directory that is really missing makes the open below fail.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    // Tested after the flush, so a full disk shows up here and not in the stream's destructor,
    // which reports nothing.
    if (!out) {
      if (error) *error = temp + ": cannot write";
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    // The message is built before remove, which overwrites ec.
    if (error) *error = path + ": cannot write (" + ec.message() + ")";
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

std::string build_mismatch(const BuildIdentity& recorded, const BuildIdentity& ours) {
  if (recorded == ours) return {};
  return "recorded by another build (" + recorded.describe() + "; this is " + ours.describe() +
         "): a replay is exact only on the build that recorded it";
}

// Mixes in no length, so hashing a buffer in pieces gives the same value as hashing it at once.
void Hasher::bytes(const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; ++i) {
    h_ ^= p[i];
    h_ *= 0x100000001b3ull;
  }
}

// Takes whole 8-byte words and leaves the last n % 8 bytes to bytes(): 20 bytes make two words and
// four single bytes. Unlike with bytes(), the value can depend on how the input is split into
// calls and on the machine's byte order.
void Hasher::block(const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    // memcpy, because data need not be aligned for a uint64_t.
    std::memcpy(&w, p + i, 8);
    h_ ^= w;
    h_ *= 0x100000001b3ull;
    h_ ^= h_ >> 29;  // the multiply only carries upward: fold the high bits back down
  }
  bytes(p + i, n - i);
}

}  // namespace zr::replay
