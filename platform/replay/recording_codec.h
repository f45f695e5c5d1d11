/*
 * Writer appends values to a growing byte vector and Reader takes them back in the same order,
 * each read method undoing its namesake. Nothing in the bytes tells one kind of value from
 * another, so both sides must make matching calls. Reader checks what is left before touching the
 * bytes, which lets callers read many fields and test ok() once.
 */
#pragma once
// The bytes of the recording format: the file's mark and prelude, and the writer and reader
// of its body's numbers and texts (little-endian fixed widths, LEB128 variable lengths,
// zigzag for signed ones). Only recording.cpp uses it.
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/replay/recording.h"

namespace zr::replay::codec {

inline constexpr char kMark[8] = {'Z', 'R', 'R', 'U', 'N', '\r', '\n', 0x1a};
inline constexpr size_t kPrelude = sizeof kMark + 4 + 8 + 8;  // mark, version, body length, checksum

class Writer {
 public:
  std::vector<uint8_t> out;
  void u8(uint8_t v) { out.push_back(v); }
  // Seven bits a byte, lowest first, with the top bit set on all but the last: 300 becomes 0xAC
  // 0x02.
  void var(uint64_t v) {
    while (v >= 0x80) {
      out.push_back(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
  }
  // Folds the sign into bit 0 so that small negative numbers stay short: 0, -1, 1, -2 become 0, 1,
  // 2, 3.
  void svar(int64_t v) { var((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
  void fixed64(uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  // Copies the bits, so a float comes back exactly as it was, with no rounding through text.
  void f32(float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void f64(double d) {
    uint64_t v;
    std::memcpy(&v, &d, 8);
    fixed64(v);
  }
  void text(const std::string& s) {
    var(s.size());
    out.insert(out.end(), s.begin(), s.end());
  }
};

// Reads the body; the first problem sticks and every later read returns zeros.
class Reader {
 public:
  // Keeps the pointer without owning the bytes, so they must outlive the Reader; text() returns
  // copies.
  Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  size_t left() const { return n_ - at_; }
  void fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
  }

  uint8_t u8() {
    if (!need(1)) return 0;
    return p_[at_++];
  }
  uint64_t var() {
    uint64_t v = 0;
    // Shifts run from 0 to 63, so a number takes at most ten bytes; a tenth that still asks for
    // more is an error.
    for (int shift = 0; shift < 64; shift += 7) {
      if (!need(1)) return 0;
      const uint8_t b = p_[at_++];
      v |= uint64_t(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    fail("recording damaged: a number runs past 64 bits at byte " + std::to_string(at_));
    return 0;
  }
  int64_t svar() {
    const uint64_t u = var();
    // ~(u & 1) + 1 is 0 for an even u and all ones for an odd one: 3 gives 1 ^ -1, which is -2.
    return static_cast<int64_t>((u >> 1) ^ (~(u & 1) + 1));
  }
  uint32_t u32(uint64_t max, const char* what) {
    // max must itself fit 32 bits, or the cast below could drop high bits.
    const uint64_t v = var();
    if (v > max) {
      fail(std::string("recording damaged: ") + what + " is " + std::to_string(v) + ", at most " + std::to_string(max));
      return 0;
    }
    return static_cast<uint32_t>(v);
  }
  int32_t i32(const char* what) {
    const int64_t v = svar();
    if (v < INT32_MIN || v > INT32_MAX) {
      fail(std::string("recording damaged: ") + what + " does not fit 32 bits");
      return 0;
    }
    return static_cast<int32_t>(v);
  }
  // A count of items each taking at least min_bytes: never more than the file could hold.
  uint32_t count(uint32_t max, size_t min_bytes, const char* what) {
    const uint32_t n = u32(max, what);
    // Callers size their vectors by this count before reading an item, so a tiny file must not be
    // able to claim millions. The product is taken in 64 bits so it cannot wrap.
    if (ok() && static_cast<uint64_t>(n) * min_bytes > left()) {
      fail(std::string("recording cut short: ") + std::to_string(n) + " " + what + " do not fit in the " +
           std::to_string(left()) + " bytes left");
      return 0;
    }
    return n;
  }
  uint64_t fixed64() {
    if (!need(8)) return 0;
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t(p_[at_ + i]) << (8 * i);
    at_ += 8;
    return v;
  }
  float f32() {
    if (!need(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(p_[at_ + i]) << (8 * i);
    at_ += 4;
    float f;
    std::memcpy(&f, &v, 4);
    return f;
  }
  double f64() {
    const uint64_t v = fixed64();
    double d;
    std::memcpy(&d, &v, 8);
    return d;
  }
  std::string text(const char* what) {
    const uint32_t n = u32(kMaxText, what);
    if (!need(n)) return {};
    std::string s(reinterpret_cast<const char*>(p_ + at_), n);
    at_ += n;
    return s;
  }

 private:
  // Compares against left() instead of adding k to at_, which could wrap. at_ moves only after
  // this succeeds, so it never passes n_.
  bool need(size_t k) {
    if (!ok()) return false;
    if (left() < k) {
      // Adding kPrelude turns positions in the body into positions in the file.
      fail("recording cut short at byte " + std::to_string(at_ + kPrelude) + " of " + std::to_string(n_ + kPrelude));
      return false;
    }
    return true;
  }
  const uint8_t* p_;
  size_t n_;
  size_t at_ = 0;
  std::string error_;
};

}  // namespace zr::replay::codec
