// The recording file: what is written is read back whole; a damaged, cut, foreign or
// hostile file is refused with one line that says why, and never read past its end.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "platform/replay/recording.h"

namespace zr::replay {
namespace {

// Builds the recording most tests here start from, with something in each list. The values are
// picked to strain the encoding: a negative key (-7), fractions, a 64-bit hash with its top bit
// set, a frame of zero length. The byte patterns that patched() is given below come from this
// data, so changing the first key, the first control or either count means changing those patterns
// too.
Recording sample() {
  Recording r;
  r.header.build = {"0.1.0", "linux-x86_64", "g++ 12", 0x1234abcd5678ef01ull};
  r.header.scene = "Zorvo_Lastscene";
  r.header.mode = 2;
  r.header.level = 4;
  r.header.keys = {{"Coins", 1500}, {"Mode", 2}, {"Weapons3", -7}};
  r.header.values = {{"steer_sensitivity", 1.25f}};
  r.header.viewport_width = 2400;
  r.header.viewport_height = 1080;
  r.header.pixels_per_mm = 16.5f;
  r.header.kept = {{"SmallBanner", true}};
  r.header.clock = {123456789, 98765432, 98000000, 765432, 2.0f, false};
  r.controls = {"Canvas/Controls/Gas", "Canvas/Controls/Left"};
  r.frame_nanos = {16666667, 16000000, 17333333, 333333333, 0};
  // Inputs stay in frame order, and two may share a frame, as the two at frame 2 do. A frame
  // indexes frame_nanos (0 to 4 here) and a control indexes the controls list (0 or 1).
  r.inputs = {{0, false, InputKind::press, 0, 1, false, 0},
              {2, true, InputKind::release, 0, 1, true, 0},
              {2, true, InputKind::slider, 1, 0, false, 0.75f},
              {3, false, InputKind::focus_lost, 0, 0, false, 0},
              {4, true, InputKind::tilt, 0, 0, false, -0.5f}};
  r.hashes = {{1, 3, 0xfeedfacecafebeefull}};
  r.track = {{0.2f, {1, 2, 3}, {0, 0.7071f, 0, 0.7071f}}};
  r.outcome = Outcome::complete;
  r.final_hash = 42;
  r.run_seconds = 61.25;
  return r;
}

// A file around a body of our own making, with a correct length and checksum.
std::vector<uint8_t> wrap(const std::vector<uint8_t>& valid_file, const std::vector<uint8_t>& body) {
  // valid_file lends only its first 12 bytes, so it must be at least that long. The checksum
  // covers the body alone, which is why the mark and version can be copied unchanged.
  std::vector<uint8_t> out(valid_file.begin(), valid_file.begin() + 12);  // mark and version
  Hasher h;
  h.bytes(body.data(), body.size());
  // Length first, then checksum, eight bytes each with the low byte first: a body of 300 bytes
  // (0x012c) starts 2c 01 and then six zeros. With the 12 bytes before them this makes the 28 that
  // body_of() skips.
  for (uint64_t v : {uint64_t(body.size()), h.value()})
    for (int i = 0; i < 8; ++i) out.push_back(uint8_t(v >> (8 * i)));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}
std::vector<uint8_t> body_of(const std::vector<uint8_t>& file) { return {file.begin() + 28, file.end()}; }

// Replaces the first occurrence of `find` in the body by `with`.
std::vector<uint8_t> patched(const std::vector<uint8_t>& file, std::vector<uint8_t> find, std::vector<uint8_t> with) {
  std::vector<uint8_t> body = body_of(file);
  auto at = std::search(body.begin(), body.end(), find.begin(), find.end());
  // EXPECT, because the ASSERT macros cannot be used in a function that returns a value. The early
  // return below then keeps erase() from running past the end when the pattern is absent.
  EXPECT_NE(at, body.end());
  if (at == body.end()) return file;
  // Kept as an offset because erase() and insert() invalidate iterators. The replacement may
  // differ in length, since wrap() works out the length and checksum again.
  const auto offset = at - body.begin();
  body.erase(body.begin() + offset, body.begin() + offset + static_cast<long>(find.size()));
  body.insert(body.begin() + offset, with.begin(), with.end());
  return wrap(file, body);
}

TEST(Recording, ReadsBackWhatWasWritten) {
  const Recording r = sample();
  // Compared whole and without tolerance, so floats must come back exactly.
  const ReadResult back = decode(encode(r));
  ASSERT_TRUE(back.recording) << back.error;
  EXPECT_EQ(*back.recording, r);
  // An empty run too.
  const ReadResult empty = decode(encode(Recording{}));
  ASSERT_TRUE(empty.recording) << empty.error;
  EXPECT_EQ(*empty.recording, Recording{});
}

TEST(Recording, BadFilesAreRefusedWithAReason) {
  const std::vector<uint8_t> good = encode(sample());
  auto with_version = [&](uint32_t v) {
    std::vector<uint8_t> f = good;
    // The version sits at bytes 8 to 11, outside the checksummed body, so changing it cannot show
    // up as a checksum error instead.
    std::memcpy(&f[8], &v, 4);
    return f;
  };
  auto flipped = [&](size_t at) {
    std::vector<uint8_t> f = good;
    // Flips a single bit and leaves the stored checksum as it was.
    f[at] ^= 0x40;
    return f;
  };
  std::vector<uint8_t> huge_length = good;
  const uint64_t terabyte = 1ull << 40;
  // Overwrites only the length at bytes 12 to 19. The expected message is about the length, so it
  // has to be judged before the checksum is.
  std::memcpy(&huge_length[12], &terabyte, 8);
  std::vector<uint8_t> stray = good;
  stray.push_back(0);
  Recording bad_control = sample();
  // encode() has to write these three broken recordings as they are, with a matching checksum, so
  // that the refusal comes from decode() checking the contents.
  bad_control.inputs[0].control = 5;
  Recording late_input = sample();
  late_input.inputs.back().frame = 9;
  Recording odd_kind = sample();
  odd_kind.inputs[0].kind = static_cast<InputKind>(30);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* says;
  };
  // The two patched rows swap a one-byte count for a larger one stored seven bits a byte, low bits
  // first: e8 07 is 0x68 + 7 * 128 = 1000. The byte after the count is the length of the first
  // name, 19 for "Canvas/Controls/Gas" and 5 for "Coins". As the checksum is made to fit, the
  // count itself must be what is refused.
  const Case cases[] = {
      {"empty", {}, "not a recording"},
      {"a scene file", {'{', '"', 'o', 'b', 'j', 'e', 'c', 't', 's', '"', ':', '[', ']', '}'}, "not a recording"},
      {"newer version", with_version(2), "format version 2; this build reads version 1"},
      {"older version", with_version(0), "format version 0"},
      {"a stray byte after the end", stray, "stray bytes"},
      {"a changed byte", flipped(good.size() - 20), "checksum"},
      {"a length claiming a terabyte", huge_length, "more than any run makes"},
      {"four billion controls", patched(good, {2, 19, 'C'}, {0x80, 0xd0, 0xac, 0xf3, 0x0e, 19, 'C'}), "controls is 4000000000, at most 4096"},
      {"a thousand keys in a few bytes", patched(good, {3, 5, 'C'}, {0xe8, 0x07, 5, 'C'}), "1000 settings keys do not fit"},
      {"an input naming a control that is not there", encode(bad_control), "names control 5 of 2"},
      {"an input after the last frame", encode(late_input), "after the last frame"},
      {"an input of no known kind", encode(odd_kind), "unknown kind 30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadResult r = decode(c.bytes);
    EXPECT_FALSE(r.recording);
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line";
  }
}

TEST(Recording, EveryCutOfAFileIsRefused) {
  const std::vector<uint8_t> good = encode(sample());
  // Stops one short of the full size, as the whole file is valid. Cuts below 28 bytes end inside
  // the header.
  for (size_t n = 0; n < good.size(); ++n) {
    const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
    const ReadResult r = decode(cut);
    // ASSERT stops at the first cut that is accepted, rather than reporting one failure for each
    // length.
    ASSERT_FALSE(r.recording) << "cut at " << n;
    ASSERT_FALSE(r.error.empty());
  }
  // A cut body with its length and checksum made to fit is still refused, as cut short.
  const std::vector<uint8_t> body = body_of(good);
  for (size_t n = 0; n < body.size(); ++n) {
    const ReadResult r = decode(wrap(good, {body.begin(), body.begin() + static_cast<long>(n)}));
    ASSERT_FALSE(r.recording) << "body cut at " << n;
    EXPECT_FALSE(r.error.empty());
  }
}

TEST(Recording, FilesNameThemselvesInErrors) {
  const auto dir = std::filesystem::temp_directory_path() / "zr_recording_test";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "run.zrrun").string();
  std::string error;
  ASSERT_TRUE(write_file(path, sample(), &error)) << error;
  const ReadResult back = read_file(path);
  ASSERT_TRUE(back.recording) << back.error;
  EXPECT_EQ(*back.recording, sample());
  // A successful write leaves no .part file beside the recording.
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));

  const ReadResult missing = read_file((dir / "none.zrrun").string());
  EXPECT_FALSE(missing.recording);
  EXPECT_NE(missing.error.find("none.zrrun: cannot read"), std::string::npos) << missing.error;
  // The temporary stream closes at the end of this statement, so the five bytes are on disk before
  // read_file() opens the path.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "ZRRUN";
  const ReadResult cut = read_file(path);
  EXPECT_NE(cut.error.find("run.zrrun: not a recording"), std::string::npos) << cut.error;
  std::filesystem::remove_all(dir);
}

TEST(Recording, AnotherBuildIsNamedAndRefused) {
  const BuildIdentity ours{"0.1.0", "linux-x86_64", "g++ 12", 1};
  EXPECT_EQ(build_mismatch(ours, ours), "");
  // Each of the four differs from ours in exactly one field, so a comparison that skipped a field
  // would return an empty string for one of them.
  for (BuildIdentity other : {BuildIdentity{"0.2.0", "linux-x86_64", "g++ 12", 1}, BuildIdentity{"0.1.0", "web", "g++ 12", 1},
                              BuildIdentity{"0.1.0", "linux-x86_64", "clang 15", 1},
                              BuildIdentity{"0.1.0", "linux-x86_64", "g++ 12", 2}}) {
    const std::string why = build_mismatch(other, ours);
    EXPECT_NE(why.find("another build"), std::string::npos) << why;
    EXPECT_NE(why.find(other.describe()), std::string::npos) << why;
    EXPECT_NE(why.find(ours.describe()), std::string::npos) << why;
  }
}

TEST(Hasher, AFileHashSeesEveryByte) {
  // 37 bytes: four whole words and a tail of five, so both halves of the loop are covered.
  std::vector<uint8_t> data(37);
  // Gives 1, 8, 15 up to 253: no value wraps or repeats.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + 1);
  auto hash = [](const std::vector<uint8_t>& d) {
    Hasher h;
    h.block(d.data(), d.size());
    return h.value();
  };
  const uint64_t base = hash(data);
  std::set<uint64_t> seen{base};
  for (size_t i = 0; i < data.size(); ++i)
    for (uint8_t bit : {uint8_t(0x01), uint8_t(0x80)}) {
      std::vector<uint8_t> changed = data;
      changed[i] ^= bit;
      // The set holds the base and every variant so far, so insert() also fails when two changed
      // inputs collide with each other. 37 bytes with two bits each make 74 variants.
      EXPECT_TRUE(seen.insert(hash(changed)).second) << "byte " << i << ", bit " << int(bit);
    }
  // A byte more or less is another file.
  std::vector<uint8_t> longer = data;
  // The added byte is zero, so a hash that merely padded its tail with zeros and ignored the
  // length would give the same value.
  longer.push_back(0);
  EXPECT_NE(hash(longer), base);
  data.pop_back();
  EXPECT_NE(hash(data), base);
}

}  // namespace
}  // namespace zr::replay
