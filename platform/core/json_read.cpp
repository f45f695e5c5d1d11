/*
 * Turns JSON text and MessagePack bytes into json values with two hand-written readers, each going
 * through its input once from front to back. In both, a value function looks at the first byte and
 * hands over to a routine for that kind, and containers call value again for what they hold, with
 * a depth count that bounds the recursion. Every routine reports trouble only by returning false,
 * which runs straight up to the public functions. These drop the half-built value and either let
 * the library start again from the first byte or return nullopt.
 */
#include "platform/core/json_read.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <deque>
#include <string>

namespace zr {

namespace {

using nlohmann::json;

// Deeper documents go to the library, whose parser does not recurse.
constexpr int kMaxDepth = 512;

bool digit(char c) { return c >= '0' && c <= '9'; }

// Reads the plain subset; false means "not plain or not valid": the library decides then.
class Reader {
 public:
  // Keeps pointers into the text, not a copy, so the text must outlive the reader.
  Reader(std::string_view text, PlainJsonStats* stats)
      : p_(text.data()), end_(text.data() + text.size()), stats_(stats) {}

  // Succeeds only if the whole text is one value with optional space around it: "1 2" stops at the
  // 2 and fails. After a failure out may hold part of a value.
  bool document(json& out) {
    skip_space();
    if (!value(out, 0)) return false;
    skip_space();
    return p_ == end_;
  }

 private:
  void skip_space() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  // After an element of an object or array: a ',' (*more) or the list's `close`, taken.
  bool after_element(char close, bool* more) {
    // False at the end of the text or on any other character, which is also what catches leftovers
    // of the element before, such as the 1 in "[01]".
    skip_space();
    if (p_ >= end_ || (*p_ != ',' && *p_ != close)) return false;
    *more = *p_ == ',';
    ++p_;
    return true;
  }

  // Expects p_ on the first character of the value, so callers skip space first. depth is the
  // number of containers already open around it.
  bool value(json& out, int depth) {
    if (p_ >= end_) return false;
    switch (*p_) {
      case '{': return object(out, depth + 1);
      case '[': return array(out, depth + 1);
      case '"': {
        std::string s;
        if (!string(s)) return false;
        out = std::move(s);
        return true;
      }
      case 't': return literal("true", json(true), out);
      case 'f': return literal("false", json(false), out);
      case 'n': return literal("null", json(nullptr), out);
      default: return number(out);
    }
  }

  bool literal(std::string_view word, json v, json& out) {
    // Compares only the word's own length. In "truex" the word matches and the x is refused by
    // whoever reads on.
    if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    out = std::move(v);
    return true;
  }

  bool object(json& out, int depth) {
    if (depth > kMaxDepth) return false;
    ++p_;
    out = json::object();
    // Refers to the map inside out, so out must not be assigned again while members are being
    // added.
    auto& members = out.get_ref<json::object_t&>();
    skip_space();
    if (p_ < end_ && *p_ == '}') {
      ++p_;
      return true;
    }
    std::string key;
    while (true) {
      skip_space();
      // Also refuses a trailing comma: after "{"a":1," a new key has to begin.
      if (p_ >= end_ || *p_ != '"') return false;
      key.clear();
      if (!string(key)) return false;
      skip_space();
      if (p_ >= end_ || *p_ != ':') return false;
      ++p_;
      skip_space();
      // A key given twice keeps its last value, as the library's parser does.
      json& slot = members.insert_or_assign(key, json()).first->second;
      bool more = false;
      if (!value(slot, depth) || !after_element('}', &more)) return false;
      // Runs after the value is complete and at every depth. Only the array's direct elements
      // count, not those of arrays inside it.
      if (stats_ && slot.is_array() && key == stats_->counted_key) stats_->counted += slot.size();
      if (!more) return true;
    }
  }

  bool array(json& out, int depth) {
    if (depth > kMaxDepth) return false;
    ++p_;
    out = json::array();
    skip_space();
    if (p_ < end_ && *p_ == ']') {
      ++p_;
      return true;
    }
    // Elements gather in this depth's scratch list and move into the array at its end, so
    // an array is allocated once at its size instead of growing element by element.
    while (scratch_.size() <= static_cast<size_t>(depth)) scratch_.emplace_back();
    auto& items = scratch_[depth];
    // Nested arrays use the lists of greater depths, so this list does not grow while value fills
    // items.back(), and that reference stays good.
    const size_t first = items.size();
    for (bool more = true; more;) {
      skip_space();
      items.emplace_back();
      if (!value(items.back(), depth) || !after_element(']', &more)) return false;
    }
    auto& into = out.get_ref<json::array_t&>();
    if (stats_) stats_->longest_array = std::max(stats_->longest_array, items.size() - first);
    into.reserve(items.size() - first);
    for (size_t i = first; i < items.size(); ++i) into.push_back(std::move(items[i]));
    // Drops the moved-from elements but keeps the list's capacity, so the next array at this depth
    // can fill it without allocating again.
    items.resize(first);
    return true;
  }

  // ASCII text with the short escapes; \u escapes, other bytes and control characters are
  // left to the library (it checks UTF-8 and reports bad characters).
  bool string(std::string& s) {
    // Steps over the opening quote. run marks the start of plain bytes not yet copied: for a\nb,
    // "a" is appended at the backslash, then the line break, and run moves on to b. Text is
    // appended to s, so the caller passes it empty.
    ++p_;
    const char* run = p_;
    while (p_ < end_) {
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        s.append(run, p_);
        ++p_;
        return true;
      }
      if (c == '\\') {
        s.append(run, p_);
        if (p_ + 1 >= end_) return false;
        switch (p_[1]) {
          case '"': s += '"'; break;
          case '\\': s += '\\'; break;
          case '/': s += '/'; break;
          case 'b': s += '\b'; break;
          case 'f': s += '\f'; break;
          case 'n': s += '\n'; break;
          case 'r': s += '\r'; break;
          case 't': s += '\t'; break;
          default: return false;
        }
        p_ += 2;
        run = p_;
        continue;
      }
      if (c < 0x20 || c >= 0x80) return false;
      ++p_;
    }
    return false;
  }

  // JSON's number grammar; whole numbers are unsigned, or signed when negative, and a whole
  // number too large for 64 bits becomes a double in the library: left to it.
  bool number(json& out) {
    // The grammar is checked first, by moving p_ to the number's end, and only then is the span
    // converted. Characters that start no value at all also arrive here and fail.
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ >= end_) return false;
    // A leading zero stands alone, so in "01" the number ends after the 0 and the 1 is left for
    // the caller to refuse.
    if (*p_ == '0') {
      ++p_;
    } else if (*p_ >= '1' && *p_ <= '9') {
      while (p_ < end_ && digit(*p_)) ++p_;
    } else {
      return false;
    }
    bool whole = true;
    if (p_ < end_ && *p_ == '.') {
      whole = false;
      ++p_;
      if (p_ >= end_ || !digit(*p_)) return false;
      while (p_ < end_ && digit(*p_)) ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      whole = false;
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ >= end_ || !digit(*p_)) return false;
      while (p_ < end_ && digit(*p_)) ++p_;
    }
    if (!whole) {
      double d = 0;
      const auto r = std::from_chars(start, p_, d);
      // The conversion must use exactly the span checked above. A number out of a double's range,
      // such as 1e400, fails here and goes to the library.
      if (r.ec != std::errc() || r.ptr != p_ || !std::isfinite(d)) return false;
      out = d;
    } else if (negative) {
      int64_t v = 0;
      const auto r = std::from_chars(start, p_, v);
      if (r.ec != std::errc() || r.ptr != p_) return false;
      out = v;
    } else {
      uint64_t v = 0;
      const auto r = std::from_chars(start, p_, v);
      // 18446744073709551615 still fits; one more is out of range and returns false.
      if (r.ec != std::errc() || r.ptr != p_) return false;
      out = v;
    }
    return true;
  }

  const char* p_;
  const char* end_;
  PlainJsonStats* stats_;
  std::deque<std::vector<json>> scratch_;  // by depth; a deque keeps each list in place as it grows
};

// Reads MessagePack as json::to_msgpack writes it; false for anything else (the library
// then reads it and says what is wrong).
class PackedReader {
 public:
  // Points into the caller's vector, which must stay alive and unchanged during the read.
  explicit PackedReader(const std::vector<std::uint8_t>& bytes) : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}
  bool document(json& out) { return value(out, 0) && p_ == end_; }

 private:
  // Compares against the bytes left instead of computing p_ + n, which could point far past the
  // end for a large length.
  bool take(size_t n) { return static_cast<size_t>(end_ - p_) >= n; }
  template <typename T>
  bool big_endian(T* out) {
    // Builds the number by shifting, so the host's byte order does not matter: bytes 01 02 give
    // 258. Floating-point types then take over the bit pattern unchanged.
    if (!take(sizeof(T))) return false;
    std::uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v = (v << 8) | p_[i];
    p_ += sizeof(T);
    if constexpr (std::is_same_v<T, float>) {
      const auto bits = static_cast<std::uint32_t>(v);
      std::memcpy(out, &bits, sizeof bits);
    } else if constexpr (std::is_same_v<T, double>) {
      std::memcpy(out, &v, sizeof v);
    } else {
      *out = static_cast<T>(v);
    }
    return true;
  }
  bool string(size_t n, json& out) {
    if (!take(n)) return false;
    out = std::string(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    return true;
  }
  bool array(size_t n, json& out, int depth) {
    out = json::array();
    if (n == 0) return true;
    // Checked before the resize, so a header that claims four billion elements with few bytes
    // behind it allocates nothing.
    if (depth >= kMaxDepth || !take(n)) return false;  // each element takes a byte at least
    auto& into = out.get_ref<json::array_t&>();
    into.resize(n);
    for (auto& v : into)
      if (!value(v, depth + 1)) return false;
    return true;
  }
  bool object(size_t n, json& out, int depth) {
    out = json::object();
    // A member needs at least two bytes, one for its key and one for its value.
    if (depth >= kMaxDepth || !take(2 * n)) return false;
    auto& members = out.get_ref<json::object_t&>();
    json key;
    for (size_t i = 0; i < n; ++i) {
      // The key is moved out below, which is harmless because value assigns it afresh each round.
      if (!value(key, depth + 1) || !key.is_string()) return false;
      json& slot = members.insert_or_assign(std::move(key.get_ref<std::string&>()), json()).first->second;
      if (!value(slot, depth + 1)) return false;
    }
    return true;
  }
  // Small numbers, lengths and counts sit in the first byte itself: 0x82 opens an object of two
  // members, 0xa3 a string of three bytes. The comma expressions store the value and then yield
  // true.
  bool value(json& out, int depth) {
    if (!take(1)) return false;
    const std::uint8_t b = *p_++;
    if (b <= 0x7f) return out = static_cast<std::uint64_t>(b), true;
    if (b >= 0xe0) return out = static_cast<std::int64_t>(static_cast<std::int8_t>(b)), true;
    if ((b & 0xf0) == 0x80) return object(b & 0x0f, out, depth);
    if ((b & 0xf0) == 0x90) return array(b & 0x0f, out, depth);
    if ((b & 0xe0) == 0xa0) return string(b & 0x1f, out);
    std::uint8_t u8;
    std::uint16_t u16;
    std::uint32_t u32;
    std::uint64_t u64;
    float f;
    double d;
    switch (b) {
      case 0xc0: out = nullptr; return true;
      case 0xc2: out = false; return true;
      case 0xc3: out = true; return true;
      // The && keeps out untouched when the bytes run short.
      case 0xca: return big_endian(&f) && (out = static_cast<double>(f), true);
      case 0xcb: return big_endian(&d) && (out = d, true);
      case 0xcc: return big_endian(&u8) && (out = static_cast<std::uint64_t>(u8), true);
      case 0xcd: return big_endian(&u16) && (out = static_cast<std::uint64_t>(u16), true);
      case 0xce: return big_endian(&u32) && (out = static_cast<std::uint64_t>(u32), true);
      case 0xcf: return big_endian(&u64) && (out = u64, true);
      // Narrowed to the signed type of the same width before widening, so the sign survives: byte
      // 0x80 becomes -128, not 128.
      case 0xd0: return big_endian(&u8) && (out = static_cast<std::int64_t>(static_cast<std::int8_t>(u8)), true);
      case 0xd1: return big_endian(&u16) && (out = static_cast<std::int64_t>(static_cast<std::int16_t>(u16)), true);
      case 0xd2: return big_endian(&u32) && (out = static_cast<std::int64_t>(static_cast<std::int32_t>(u32)), true);
      case 0xd3: return big_endian(&u64) && (out = static_cast<std::int64_t>(u64), true);
      case 0xd9: return big_endian(&u8) && string(u8, out);
      case 0xda: return big_endian(&u16) && string(u16, out);
      case 0xdb: return big_endian(&u32) && string(u32, out);
      case 0xdc: return big_endian(&u16) && array(u16, out, depth);
      case 0xdd: return big_endian(&u32) && array(u32, out, depth);
      case 0xde: return big_endian(&u16) && object(u16, out, depth);
      case 0xdf: return big_endian(&u32) && object(u32, out, depth);
      default: return false;  // binary, extensions: never written for a scene
    }
  }

  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

}  // namespace

// Malformed bytes end in the library's exception, not in an empty value.
json read_packed_json(const std::vector<std::uint8_t>& bytes) {
  json out;
  if (PackedReader(bytes).document(out)) return out;
  return json::from_msgpack(bytes);
}

std::optional<json> read_plain_json(std::string_view text, PlainJsonStats* stats) {
  json out;
  // Only the results are cleared; counted_key stays as the caller set it. If nullopt is returned,
  // the counts may cover just the part read before the failure.
  if (stats) stats->counted = stats->longest_array = 0;
  if (!Reader(text, stats).document(out)) return std::nullopt;
  return out;
}

json parse_json(std::string_view text) {
  if (auto plain = read_plain_json(text)) return std::move(*plain);
  return json::parse(text.begin(), text.end());
}

}  // namespace zr
